#pragma once

#include <cstdint>

// A set of sockets watched for readiness through Linux's epoll, edge
// triggered: a socket is reported when it becomes readable or writable, not
// in every frame that it stays so. A frame therefore asks once, at a cost
// that follows the sockets that changed, not the number watched; the owner
// of each socket remembers what it was told until a read or a write finds
// nothing more to do (Platform_Posix_Network_Socket).
class Platform_Posix_Network_Readiness {
public:
    struct Event {
        uint64_t token;
        bool readable; // bytes, the end of the stream or an error
        bool writable; // room, or an error
    };

    Platform_Posix_Network_Readiness();
    ~Platform_Posix_Network_Readiness();

    Platform_Posix_Network_Readiness(const Platform_Posix_Network_Readiness&) = delete;
    Platform_Posix_Network_Readiness& operator=(const Platform_Posix_Network_Readiness&) = delete;

    // False when the system would not make the set.
    bool IsOpen() const { return descriptor_ >= 0; }

    // Watches the socket until it is closed; its reports carry the token.
    bool Watch(int socket, uint64_t token);

    // The reports waiting now, without waiting: up to maxCount into events;
    // answers how many.
    int Take(Event* events, int maxCount);

private:
    int descriptor_ = -1;
};
