#include "platform/posix/Platform_Posix_Network_Readiness.h"

#include <sys/epoll.h>
#include <unistd.h>

Platform_Posix_Network_Readiness::Platform_Posix_Network_Readiness()
    : descriptor_(epoll_create1(EPOLL_CLOEXEC))
{ }

Platform_Posix_Network_Readiness::~Platform_Posix_Network_Readiness()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

bool Platform_Posix_Network_Readiness::Watch(int socket, uint64_t token)
{
    epoll_event event = {};
    // The end of the peer's stream shows as readable: a read finds it.
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.u64 = token;
    return descriptor_ >= 0 && socket >= 0 && epoll_ctl(descriptor_, EPOLL_CTL_ADD, socket, &event) == 0;
}

int Platform_Posix_Network_Readiness::Take(Event* events, int maxCount)
{
    constexpr int kBatch = 64;
    epoll_event ready[kBatch];
    const int count = epoll_wait(descriptor_, ready, maxCount < kBatch ? maxCount : kBatch, 0);
    for (int i = 0; i < count; ++i) {
        const uint32_t flags = ready[i].events;
        const bool broken = (flags & (EPOLLERR | EPOLLHUP)) != 0;
        events[i].token = ready[i].data.u64;
        events[i].readable = (flags & (EPOLLIN | EPOLLRDHUP)) != 0 || broken;
        events[i].writable = (flags & EPOLLOUT) != 0 || broken;
    }
    return count > 0 ? count : 0;
}
