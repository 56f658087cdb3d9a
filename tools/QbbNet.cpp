/*
 * Runs qbbnet's two modes as loops of fixed frames over the platform network service. Run picks
 * serve or connect from the arguments. Serve accepts clients, reads each ready one into its own
 * LineBuffer through Hear, prints lines with Relay, and queues them in each client's out with
 * PassOn; SendPassedOn empties those queues once per frame. Connect waits for the connection, then
 * each frame queues typed lines, sends them and writes out what arrives. Console input is polled
 * by ReadInput into inputLines, and both loops end once *stopRequested becomes non-zero.
 */
#include "tools/QbbNet.h"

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
#include "tools/ConsoleInput.h"
#include "tools/UsageProblem.h"

namespace {

// Written to err after a usage problem, and to out when --help or -h asks for it.
const char kUsage[] = "usage: qbbnet serve PORT [--udp]\n"
                      "       qbbnet connect HOST PORT [--udp]\n"
                      "\n"
                      "A line chat over the engine's network service, TCP unless --udp is given.\n"
                      "\n"
                      "  serve    listens on PORT of every local address until interrupted. Shows\n"
                      "           \"* N joined\", \"* N left\" and \"[N] line\" for what client N says,\n"
                      "           and passes each of these on to the other clients; a line typed\n"
                      "           here goes to every client as \"[server] line\". Empty lines are not\n"
                      "           passed on, and a line is cut after 4096 bytes. A client that does\n"
                      "           not take what is passed on to it is dropped (\"* N dropped: too far\n"
                      "           behind\"); a UDP client leaves after 30 seconds of silence.\n"
                      "  connect  connects to HOST (a name or an address) on PORT, sends each line\n"
                      "           typed and shows what the server sends. At the end of the input it\n"
                      "           lets the last lines go out for half a second and ends; it ends at\n"
                      "           once when the server closes the connection. Over UDP it sends an\n"
                      "           empty line after 10 seconds without one, to stay known.\n"
                      "\n"
                      "Exit codes: 0 done, 1 cannot listen, cannot connect, the connection failed or\n"
                      "the server closed it, 2 wrong usage.\n";

// Frame counts stand for time at this rate; since each frame sleeps 16 ms after the yield, a count
// lasts a little longer than its seconds.
constexpr int kFramesPerSecond = 60;
// Connect waits up to 300 frames, about 5 seconds, for the connection to be made.
constexpr int kConnectFrames = 5 * kFramesPerSecond;
// 30 frames after the input has ended and all is queued, so the last lines go out and replies can
// still arrive.
constexpr int kLingerFrames = kFramesPerSecond / 2;
// A UDP client's silence after which it says something (an empty line),
// well within the server's Platform_Network::kPeerIdleFrames.
constexpr int kKeepAliveFrames = 10 * kFramesPerSecond;
// A UDP datagram is taken whole or not at all: room for the largest.
constexpr int kReceiveBlock = 65536;
// What is passed on to a client goes in pieces no larger, ending at a line's
// end: each is one datagram on UDP.
constexpr size_t kMaxPassedOn = 60000;
// The most a frame passes on to all clients together: every line goes to
// every other client, so a frame in which many clients speak at once would
// otherwise copy megabytes for each. The clients not heard in a frame are
// heard first in the next, and meanwhile their bytes wait in the service.
constexpr size_t kPassedOnPerFrame = 4 * 1048576;

} // namespace

int QbbNet::Usage(const UsageProblem& problem)
{
    if (problem.IsSet())
        std::fprintf(err, "qbbnet: %s\n", problem.GetText().c_str());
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
    // --udp counts only as the last argument; dropping it from argc lets the counts below be the
    // same for both protocols.
    if (argc >= 2 && std::strcmp(argv[argc - 1], "--udp") == 0) {
        protocol = Platform_Network::kProtocolUDP;
        --argc;
    }
    int port = 0;
    UsageProblem problem;
    // A PORT outside 1 to 65535 sets problem. A wrong command or argument count leaves problem
    // unset, so only the usage text is printed.
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0 && problem.Number("PORT", argv[2], 1, 65535, port))
        return Serve(protocol, port);
    if (argc == 4 && std::strcmp(argv[1], "connect") == 0 && problem.Number("PORT", argv[3], 1, 65535, port))
        return Connect(protocol, argv[2], port);
    return Usage(problem);
}

int QbbNet::Serve(int protocol, int port)
{
    Platform_Network* network = Platform::GetPlatform_Network();
    // Without an installed network service there is no server, which is reported like a port that
    // cannot be listened on.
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
        int number = 0;
        while (server->AcceptConnection(number)) {
            // Creates the client's entry, so that Hear and PassOn know it; the joined notice goes
            // to everyone but the newcomer.
            clients[number];
            Relay("* " + std::to_string(number) + " joined", number);
        }
        // The budget restarts every frame and is checked only before each client, so the last
        // client heard may take it past kPassedOnPerFrame.
        passedOn = 0;
        while (passedOn < kPassedOnPerFrame && server->NextReadyConnection(number))
            Hear(*server, number, block);
        ReadInput();
        std::string line;
        while (inputLines.TakeLine(line)) {
            // PassOn rather than Relay: the console already shows the typed line, so it is not
            // printed again.
            if (!line.empty())
                PassOn("[server] " + line, 0);
        }
        SendPassedOn(*server);
        std::fflush(out);
    }
    server->Stop();
    return kExitDone;
}

void QbbNet::Hear(Platform_Network_Server& server, int number, std::vector<char>& block)
{
    // A number with no entry, never accepted or already erased, is ignored.
    const auto client = clients.find(number);
    if (client == clients.end())
        return;
    LineBuffer& lines = client->second.lines;
    int got = 0;
    while ((got = server.Receive(number, block.data(), int(block.size()))) > 0)
        lines.Append(block.data(), size_t(got));
    // A negative received size marks an ended connection, whether the client left or the service
    // dropped it.
    const bool ended = server.GetReceivedSize(number) < 0;
    // A client that ends without a last '\n' has still said its last line.
    if (ended)
        lines.Finish();
    const std::string prefix = "[" + std::to_string(number) + "] ";
    std::string line;
    while (lines.TakeLine(line)) {
        if (!line.empty())
            Relay(prefix + line, number);
    }
    if (ended) {
        const bool dropped = server.WasDropped(number);
        // The entry is erased before the notice, and SendPassedOn skips numbers without an entry,
        // so bytes still queued for this client are not sent.
        clients.erase(client);
        Relay("* " + std::to_string(number) + (dropped ? " dropped: too far behind" : " left"), number);
    }
}

int QbbNet::Connect(int protocol, const char* host, int port)
{
    Platform_Network* network = Platform::GetPlatform_Network();
    std::unique_ptr<Platform_Network_Client> client(network ? network->CreateClient(protocol, host, port)
                                                            : nullptr);
    // The loop below waits frame by frame until IsConnected, a failure, a stop request or
    // kConnectFrames frames.
    bool connected = client && client->Connect();
    for (int frame = 0; connected && !client->IsConnected(); ++frame) {
        connected = frame < kConnectFrames && !*stopRequested && !client->GetFailure();
        Frame();
    }
    if (!connected) {
        const char* why = client ? client->GetFailure() : nullptr;
        std::fprintf(
            err, "qbbnet: cannot connect to %s port %d: %s\n", host, port, why ? why : "no answer in time");
        return kExitNetwork;
    }

    // -1 while input still flows; set to kLingerFrames once it has ended and nothing is unsent,
    // then counted down; the loop ends at 0.
    int lingering = -1;
    int quietFrames = 0;
    std::string unsent; // lines the send queue had no room for yet
    while (!*stopRequested && lingering != 0) {
        // Input waits while the lines before it cannot be queued.
        const bool more = unsent.empty() ? ReadInput() : !inputEnded;
        std::string line;
        while (inputLines.TakeLine(line))
            unsent += line + '\n';
        // Over UDP, after 600 frames with nothing to send an empty line goes out; the server hears
        // it but does not relay empty lines.
        if (unsent.empty() && protocol == Platform_Network::kProtocolUDP && ++quietFrames >= kKeepAliveFrames)
            unsent = "\n";
        // Send takes the whole queue or nothing; on false the lines stay in unsent for the next
        // frame, and no new input is read meanwhile.
        if (!unsent.empty() && client->Send(unsent.data(), int(unsent.size()))) {
            unsent.clear();
            quietFrames = 0;
        }
        if (!more && unsent.empty() && lingering < 0)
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
        // A lost connection or a server that closed it ends with exit 1; a stop request or the end
        // of lingering ends with 0.
        if (!client->IsConnected()) {
            const char* why = client->GetFailure();
            std::fprintf(err,
                         "qbbnet: the connection to %s port %d failed: %s\n",
                         host,
                         port,
                         why ? why : "it was closed");
            return kExitNetwork;
        }
        if (client->HasPeerEnded()) {
            std::fprintf(err, "qbbnet: %s port %d closed the connection\n", host, port);
            return kExitNetwork;
        }
    }
    client->Disconnect();
    return kExitDone;
}

void QbbNet::Relay(const std::string& line, int except)
{
    std::fprintf(out, "%s\n", line.c_str());
    PassOn(line, except);
}

void QbbNet::PassOn(const std::string& line, int except)
{
    for (auto& client : clients) {
        if (client.first == except)
            continue;
        if (client.second.out.empty())
            passedOnTo.push_back(client.first);
        client.second.out += line;
        client.second.out += '\n';
        // The budget counts every copy: a 1000-byte line passed on to 5 clients adds 5 x 1001 =
        // 5005 bytes.
        passedOn += line.size() + 1;
    }
}

void QbbNet::SendPassedOn(Platform_Network_Server& server)
{
    for (int number : passedOnTo) {
        const auto client = clients.find(number);
        if (client == clients.end())
            continue;
        const std::string& text = client->second.out;
        // Each piece ends just past the last '\n' at or before start + kMaxPassedOn, so no line is
        // split between pieces.
        for (size_t start = 0; start < text.size();) {
            size_t end = text.size();
            if (end - start > kMaxPassedOn)
                end = text.rfind('\n', start + kMaxPassedOn) + 1;
            server.Send(number, text.data() + start, int(end - start));
            start = end;
        }
        // Swapping with an empty string frees the buffer itself, not only its contents, so a burst
        // does not keep its memory per client.
        std::string().swap(client->second.out);
    }
    passedOnTo.clear();
}

bool QbbNet::ReadInput()
{
    if (!inputEnded) {
        char block[4096];
        // A read of 0 leaves everything as it was; only a negative one marks the input as ended.
        const int got = input.ReadNow(block, int(sizeof(block)));
        if (got > 0) {
            inputLines.Append(block, size_t(got));
        } else if (got < 0) {
            inputEnded = true;
            // Lets a last line without '\n' be taken as well.
            inputLines.Finish();
        }
    }
    return !inputEnded;
}

void QbbNet::Frame()
{
    Platform::SendOsYield();
    // 1000 / 60 truncates to 16 ms, slept in full after the yield.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kFramesPerSecond));
}
