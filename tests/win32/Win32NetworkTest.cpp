// What the Windows network service does of its own: the version of Windows
// Sockets it starts with, and readiness reports that reach it through the
// OS service's message loop as well as through its own.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/DynamicBuffer.h"
#include "platform/Platform.h"
#include "platform/Platform_Network_Client.h"
#include "platform/Platform_Network_Server.h"
#include "platform/win32/Platform_Win32_Network.h"
#include "tests/support/LoopbackSocket.h"

namespace {

// The versions a stand-in for WSAStartup was asked for, and those it
// accepts (starting Windows Sockets for real, so that the service's
// clean-up matches).
std::vector<WORD> asked;
std::vector<WORD> accepted;

int WSAAPI StandInStartup(WORD version, WSADATA* data)
{
    asked.push_back(version);
    for (WORD one : accepted) {
        if (one == version)
            return WSAStartup(version, data);
    }
    return WSAVERNOTSUPPORTED;
}

TEST(Win32Network, StartsWithTheNewestVersionAccepted)
{
    const WORD v22 = MAKEWORD(2, 2), v21 = MAKEWORD(2, 1), v20 = MAKEWORD(2, 0), v11 = MAKEWORD(1, 1),
               v10 = MAKEWORD(1, 0);
    const struct {
        std::vector<WORD> accepts;
        std::vector<WORD> asks;
        bool available;
        bool version2;
    } cases[] = {
        {{v22, v21, v20, v11, v10}, {v22}, true, true},
        {{v20, v11}, {v22, v21, v20}, true, true},
        {{v11, v10}, {v22, v21, v20, v11}, true, false},
        {{v10}, {v22, v21, v20, v11, v10}, true, false},
        {{}, {v22, v21, v20, v11, v10}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asks.size());
        asked.clear();
        accepted = c.accepts;
        Platform_Win32_Network network(StandInStartup);
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(network.IsAvailable(), c.available);
        EXPECT_EQ(network.HasVersion2(), c.version2);
        std::unique_ptr<Platform_Network_Client> client(
            network.CreateClient(Platform_Network::kProtocolTCP, "127.0.0.1", 80));
        std::unique_ptr<Platform_Network_Server> server(
            network.CreateServer(Platform_Network::kProtocolTCP, 0));
        EXPECT_EQ(client != nullptr, c.available);
        EXPECT_EQ(server != nullptr, c.available);
    }
    Platform::Shutdown();
}

// A frame as the game runs it: the yield, then the OS service's loop, which
// dispatches every message of the thread, the sockets' reports among them.
void FrameWithMessageLoop()
{
    Platform::SendOsYield();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Sleep(1);
}

bool FramesUntil(bool (*done)(void*), void* context)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        FrameWithMessageLoop();
        if (done(context))
            return true;
    }
    return false;
}

TEST(Win32Network, ReportsTakenByTheOsMessageLoopStillReachTheSockets)
{
    struct Talk {
        std::unique_ptr<Platform_Network_Server> server;
        std::unique_ptr<Platform_Network_Client> client;
        int connection = 0;
        std::string heard;
    } talk;
    Platform_Win32_Network network;
    const int port = LoopbackSocket::FreePort();
    talk.server.reset(network.CreateServer(Platform_Network::kProtocolTCP, port));
    ASSERT_TRUE(talk.server->IsListening());
    talk.client.reset(network.CreateClient(Platform_Network::kProtocolTCP, "127.0.0.1", port));
    ASSERT_TRUE(talk.client->Connect());
    ASSERT_TRUE(FramesUntil(
        [](void* context) {
            Talk& t = *static_cast<Talk*>(context);
            return t.client->IsConnected() && t.server->AcceptConnection(t.connection);
        },
        &talk));

    talk.client->Send("ping", 4);
    ASSERT_TRUE(FramesUntil(
        [](void* context) {
            Talk& t = *static_cast<Talk*>(context);
            char block[16];
            const int got = t.server->Receive(t.connection, block, int(sizeof(block)));
            t.heard.append(block, size_t(got > 0 ? got : 0));
            return t.heard == "ping";
        },
        &talk));
    talk.server->Send(talk.connection, "pong", 4);
    ASSERT_TRUE(FramesUntil(
        [](void* context) { return static_cast<Talk*>(context)->client->GetReceivedSize() == 4; }, &talk));
    DynamicBuffer received;
    talk.client->Receive(received);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(received.GetData()), 4), "pong");
    talk.client.reset();
    talk.server.reset();
    Platform::Shutdown();
}

} // namespace
