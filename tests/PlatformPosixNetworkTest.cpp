// What the POSIX backend's network service does of its own: no sockets to
// be had, and its errno values worded as Windows Sockets words them.
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#include "platform/SocketErrorText.h"
#include "platform/posix/Platform_Posix_Network.h"
#include "platform/posix/Platform_Posix_SocketErrorText.h"

namespace {

constexpr int kTCP = Platform_Network::kProtocolTCP;

TEST(NetworkWithoutSockets, CreatesNothing)
{
    // A service made first, with descriptors to spare, lets the sanitiser
    // build check the type of the next from its cache: a fresh check needs
    // descriptors of its own.
    {
        Platform_Posix_Network first;
    }
    // The lowest free descriptor becomes the limit, so no socket can be made.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    Platform_Posix_Network network;
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(network.CreateClient(kTCP, "127.0.0.1", 80), nullptr);
    EXPECT_EQ(network.CreateServer(kTCP, 80), nullptr);
}

TEST(PosixSocketErrorText, ReadsAsTheWindowsCounterpartOrTheSystemsOwnText)
{
    const struct {
        int errnoValue;
        int code;
    } counterparts[] = {
        {EWOULDBLOCK, 10035},
        {EINPROGRESS, 10036},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {ECONNRESET, 10054},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
    };
    for (const auto& c : counterparts)
        EXPECT_STREQ(GetPosixSocketErrorText(c.errnoValue), GetSocketErrorText(c.code)) << c.errnoValue;
    EXPECT_STREQ(GetPosixSocketErrorText(EPIPE), std::strerror(EPIPE));
}

} // namespace
