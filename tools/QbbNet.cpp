#include "tools/QbbNet.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/DynamicBuffer.h"
#include "platform/Platform.h"
#include "platform/Platform_Network.h"
#include "platform/Platform_Network_Client.h"
#include "platform/Platform_Network_Server.h"
#include "tools/ParseWholeNumber.h"

namespace {

const char kUsage[] = "usage: qbbnet serve PORT [--udp]\n"
                      "       qbbnet connect HOST PORT [--udp]\n"
                      "\n"
                      "A line chat over the engine's network service, TCP unless --udp is given.\n"
                      "\n"
                      "  serve    listens on PORT of every local address until interrupted. Shows\n"
                      "           \"* N joined\", \"* N left\" and \"[N] line\" for what client N says,\n"
                      "           and passes each of these on to the other clients; a line typed\n"
                      "           here goes to every client as \"[server] line\". UDP clients never\n"
                      "           leave: a datagram socket does not know when its peer is gone.\n"
                      "  connect  connects to HOST (a name or an address) on PORT, sends each line\n"
                      "           typed and shows what the server sends. At the end of the input it\n"
                      "           lets the last lines go out for half a second and ends.\n"
                      "\n"
                      "Exit codes: 0 done, 1 cannot listen, cannot connect or the connection failed,\n"
                      "2 wrong usage.\n";

constexpr int kFramesPerSecond = 60;
constexpr int kConnectFrames = 5 * kFramesPerSecond;
constexpr int kLingerFrames = kFramesPerSecond / 2;
// A UDP datagram is taken whole or not at all: room for the largest.
constexpr int kReceiveBlock = 65536;

} // namespace

int QbbNet::Usage()
{
    std::fputs(kUsage, err);
    return kExitUsage;
}

int QbbNet::Run(int argc, const char* const* argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, out);
        return kExitDone;
    }
    int protocol = Platform_Network::kProtocolTCP;
    if (argc >= 2 && std::strcmp(argv[argc - 1], "--udp") == 0) {
        protocol = Platform_Network::kProtocolUDP;
        --argc;
    }
    int port = 0;
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0 && ParseWholeNumber(argv[2], 1, 65535, port))
        return Serve(protocol, port);
    if (argc == 4 && std::strcmp(argv[1], "connect") == 0 && ParseWholeNumber(argv[3], 1, 65535, port))
        return Connect(protocol, argv[2], port);
    return Usage();
}

int QbbNet::Serve(int protocol, int port)
{
    Platform_Network* network = Platform::GetPlatform_Network();
    std::unique_ptr<Platform_Network_Server> server(network ? network->CreateServer(protocol, port)
                                                            : nullptr);
    if (!server || !server->IsListening()) {
        std::fprintf(err, "qbbnet: cannot listen on port %d\n", port);
        return kExitNetwork;
    }
    std::fprintf(out, "* listening on port %d\n", port);
    std::fflush(out);

    std::vector<char> block(kReceiveBlock);
    while (!*stopRequested) {
        Frame();
        int connection = 0;
        while (server->AcceptConnection(connection)) {
            clients[connection];
            Relay(*server, "* " + std::to_string(connection) + " joined", connection);
        }
        for (auto client = clients.begin(); client != clients.end();) {
            const int number = client->first;
            if (server->GetReceivedSize(number) < 0) {
                client = clients.erase(client);
                Relay(*server, "* " + std::to_string(number) + " left", number);
                continue;
            }
            int got = 0;
            while ((got = server->Receive(number, block.data(), int(block.size()))) > 0)
                client->second.Append(block.data(), size_t(got));
            std::string line;
            while (client->second.TakeLine(line))
                Relay(*server, "[" + std::to_string(number) + "] " + line, number);
            ++client;
        }
        ReadInput();
        std::string line;
        while (inputLines.TakeLine(line)) {
            line = "[server] " + line + "\n";
            for (const auto& client : clients)
                server->Send(client.first, line.data(), int(line.size()));
        }
    }
    server->Stop();
    return kExitDone;
}

int QbbNet::Connect(int protocol, const char* host, int port)
{
    Platform_Network* network = Platform::GetPlatform_Network();
    std::unique_ptr<Platform_Network_Client> client(network ? network->CreateClient(protocol, host, port)
                                                            : nullptr);
    bool connected = client && client->Connect();
    for (int frame = 0; connected && !client->IsConnected(); ++frame) {
        connected = frame < kConnectFrames && !*stopRequested;
        Frame();
    }
    if (!connected) {
        std::fprintf(err, "qbbnet: cannot connect to %s port %d\n", host, port);
        return kExitNetwork;
    }

    int lingering = -1;
    while (!*stopRequested && lingering != 0) {
        const bool more = ReadInput();
        std::string line;
        while (inputLines.TakeLine(line)) {
            line += '\n';
            client->Send(line.data(), int(line.size()));
        }
        if (!more && lingering < 0)
            lingering = kLingerFrames;
        else if (lingering > 0)
            --lingering;
        Frame();
        DynamicBuffer received;
        client->Receive(received);
        if (received.GetSize() > 0) {
            std::fwrite(received.GetData(), 1, size_t(received.GetSize()), out);
            std::fflush(out);
        }
        if (!client->IsConnected()) {
            std::fprintf(err, "qbbnet: the connection to %s port %d failed\n", host, port);
            return kExitNetwork;
        }
    }
    client->Disconnect();
    return kExitDone;
}

void QbbNet::Relay(Platform_Network_Server& server, const std::string& line, int except)
{
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    const std::string sent = line + "\n";
    for (const auto& client : clients) {
        if (client.first != except)
            server.Send(client.first, sent.data(), int(sent.size()));
    }
}

bool QbbNet::ReadInput()
{
    pollfd entry = {input, POLLIN, 0};
    if (!inputEnded && poll(&entry, 1, 0) > 0) {
        char block[4096];
        const ssize_t got = read(input, block, sizeof(block));
        if (got > 0) {
            inputLines.Append(block, size_t(got));
        } else if (got == 0 || errno != EINTR) {
            inputEnded = true;
            inputLines.Finish();
        }
    }
    return !inputEnded;
}

void QbbNet::Frame()
{
    Platform::SendOsYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kFramesPerSecond));
}
