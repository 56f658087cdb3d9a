#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/Platform_3D.h"
#include "platform/Platform_Screen.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "tests/support/XShell.h"
#include "tests/support/XvfbServer.h"

namespace {

const std::string kRule = std::string(42, '*') + "\n";

// The exit code of a child whose report returned.
constexpr int kReturned = 7;

// A screen that only notes, on standard error, being taken out of full screen.
class MarkingScreen : public Platform_Screen {
public:
    void Present(uint16_t*, int, int, uint16_t, uint16_t) override { }
    void SetFullscreen(bool fullscreen) override
    {
        const char* mark = fullscreen ? "full screen" : "windowed";
        ssize_t written = write(STDERR_FILENO, mark, strlen(mark));
        (void)written;
    }
    bool GetFullscreen() override { return true; }
    void SetSize(int, int) override { }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void SetInterpolationMode(bool) override { }
    bool GetInterpolationMode() override { return false; }
    void TransformCursorCoordinates(float*, float*) override { }
};

// A 3-D device that only notes, likewise, being taken out of full screen.
class Marking3D : public Platform_3D {
public:
    void SetFullscreen(bool fullscreen) override
    {
        const char* mark = fullscreen ? "3-D full screen" : "3-D windowed";
        ssize_t written = write(STDERR_FILENO, mark, strlen(mark));
        (void)written;
    }
    bool GetFullscreen() override { return true; }
    void SetSize(int, int) override { }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void BeginFrame(uint32_t, float, int) override { }
    void EndFrame() override { }
    Platform_3D_VertexBuffer* CreateVertexBuffer(uint32_t, int, bool) override { return nullptr; }
    Platform_3D_IndexBuffer* CreateIndexBuffer(int, bool) override { return nullptr; }
    Platform_3D_Texture* CreateTexture(const Image&) override { return nullptr; }
    Platform_3D_Texture* CreateTexture(Asset&) override { return nullptr; }
    void DrawTriangles(int, int) override { }
    void DrawIndexedTriangles(int, int, int, int) override { }
    void SetWorldMatrix(const float*) override { }
    void SetViewMatrix(const float*) override { }
    void SetProjectionMatrix(const float*) override { }
    int GetMaxLights() override { return 8; }
    void SetDirectionalLight(int, float, float, float, float, float, float) override { }
    void DisableLight(int) override { }
    void SetAmbientColor(uint32_t) override { }
    void SetLighting(bool) override { }
    void SetDepthTest(bool) override { }
    void SetDepthWrite(bool) override { }
};

struct ChildResult {
    int status = 0;
    std::vector<std::string> writes; // one entry per write to standard error
    int breaks = 0;                  // SIGTRAPs the child raised under its tracer
};

// How the child runs: on a display or without one (the dialogs then fail and
// a report returns), traced by this process as a debugger, and what this
// process does while the child runs.
struct ChildSetting {
    const char* display = nullptr;
    bool traced = false;
    std::function<void()> whileRunning;
};

// Runs body in a child process with an OS service, a screen and a 3-D device, its standard
// error going to a packet socket that keeps each write apart. An alarm ends a
// child that would wait on a dialog for good.
ChildResult RunReport(const std::function<void(Platform_SDL_OS&)>& body, const ChildSetting& setting = {})
{
    ChildResult result;
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0) {
        ADD_FAILURE() << "socketpair failed";
        return result;
    }
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(sockets[0]);
        dup2(sockets[1], STDERR_FILENO);
        close(sockets[1]);
        alarm(20);
        if (setting.traced)
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        unsetenv("WAYLAND_DISPLAY");
        if (setting.display)
            setenv("DISPLAY", setting.display, 1);
        else
            unsetenv("DISPLAY");
        // With the dummy video driver running, SDL shows no dialog at all.
        setenv("SDL_VIDEODRIVER", setting.display ? "x11" : "dummy", 1);
        auto* os = new Platform_SDL_OS(nullptr);
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_Screen(new MarkingScreen);
        Platform::SetPlatform_3D(new Marking3D);
        body(*os);
        _exit(kReturned);
    }
    close(sockets[1]);
    // Alongside, since a traced child stops at each signal until this thread,
    // its debugger, lets it go on.
    std::thread helper;
    if (setting.whileRunning)
        helper = std::thread(setting.whileRunning);

    // Every signal is passed on but the child's own break, which only counts.
    while (waitpid(child, &result.status, 0) == child && WIFSTOPPED(result.status)) {
        int signal = WSTOPSIG(result.status);
        if (signal == SIGTRAP)
            ++result.breaks;
        ptrace(PTRACE_CONT, child, nullptr, signal == SIGTRAP ? 0 : signal);
    }
    if (helper.joinable())
        helper.join();

    // The writes wait in the socket; the child is gone.
    char packet[8192];
    ssize_t length;
    while ((length = recv(sockets[0], packet, sizeof(packet), MSG_DONTWAIT)) > 0)
        result.writes.emplace_back(packet, static_cast<size_t>(length));
    close(sockets[0]);
    return result;
}

TEST(PlatformSDLReport, FatalErrorWithoutDialogWritesTheReportAndReturns)
{
    ChildResult result =
        RunReport([](Platform_SDL_OS& os) { os.ReportFatalError("The disk is gone.", "Disk.cpp", 42); });
    ASSERT_TRUE(WIFEXITED(result.status)) << "status " << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), kReturned);
    const std::vector<std::string> expected = {
        "windowed",
        "3-D windowed",
        kRule,
        "FATAL ERROR!\n\nThe disk is gone.\n\nIt is not possible to recover from this error. The program "
        "will now "
        "terminate.\n\nFile: Disk.cpp\nLine: 42\n",
        kRule,
    };
    EXPECT_EQ(result.writes, expected);
}

TEST(PlatformSDLReport, AssertWithoutDialogWritesTheReportAndReturns)
{
    ChildResult result =
        RunReport([](Platform_SDL_OS& os) { os.ReportAssert("count > 0", "No frames.", "Strip.cpp", 7); });
    ASSERT_TRUE(WIFEXITED(result.status)) << "status " << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), kReturned);
    const std::vector<std::string> expected = {
        "windowed",
        "3-D windowed",
        kRule,
        "ASSERTION FAILED!\n\nNo frames.\n\nExpression: count > 0\nFile: Strip.cpp\nLine: 7\n",
        kRule,
    };
    EXPECT_EQ(result.writes, expected);
}

// Every message is one write, cut to 4095 characters.
TEST(PlatformSDLReport, DebugTextIsOneWriteOfAtMost4095Characters)
{
    const std::string longText(5000, 'x');
    ChildResult result = RunReport([&](Platform_SDL_OS& os) {
        os.OutputDebugText("%d frames in %.1f s\n", 60, 1.0);
        os.OutputDebugText("%s", longText.c_str());
        os.OutputDebugText("%s", "");
        os.ReportFatalError(longText.c_str(), "Long.cpp", 1);
    });
    ASSERT_EQ(result.writes.size(), 7u);
    EXPECT_EQ(result.writes[0], "60 frames in 1.0 s\n");
    EXPECT_EQ(result.writes[1], longText.substr(0, 4095));
    EXPECT_EQ(result.writes[2], "windowed");
    EXPECT_EQ(result.writes[5].size(), 4095u);
    EXPECT_EQ(result.writes[5].compare(0, 14, "FATAL ERROR!\n\n"), 0);
}

// The real dialogs, answered with a key as a user would. Return takes the
// first button, Escape the cancelling one; a tracer adds Cancel to the fatal
// error, which breaks into it and then returns.
TEST(PlatformSDLReport, DialogButtonsEndTheProcessOrReturn)
{
    if (std::system("command -v xdotool >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "xdotool or xwininfo is not installed";
    XvfbServer server(XvfbServer::Options{800, 600});
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb could not start: " << server.GetError();

    struct Case {
        const char* name;
        bool fatal;
        bool traced;
        const char* key;
        int exitCode;
        int breaks;
    };
    const Case cases[] = {
        {"fatal error, OK", true, false, "Return", 3, 0},
        {"fatal error, Escape is OK alone", true, false, "Escape", 3, 0},
        {"fatal error under a debugger, OK", true, true, "Return", 3, 0},
        {"fatal error under a debugger, Cancel", true, true, "Escape", kReturned, 1},
        {"assert, Abort", false, false, "Return", 3, 0},
        {"assert, Ignore", false, false, "Escape", kReturned, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* caption = c.fatal ? "Quibb Fatal Error" : "Quibb Assert";
        std::string answer =
            XShell::OnDisplay(server.GetDisplay(), XShell::FocusWindow(caption) + " key " + c.key);
        ChildSetting setting;
        setting.display = server.GetDisplay().c_str();
        setting.traced = c.traced;
        setting.whileRunning = [&] { EXPECT_EQ(std::system(answer.c_str()), 0) << answer; };
        ChildResult result = RunReport(
            [&](Platform_SDL_OS& os) {
                if (c.fatal)
                    os.ReportFatalError("Out of words.", "Talk.cpp", 3);
                else
                    os.ReportAssert("words", "Out of words.", "Talk.cpp", 3);
            },
            setting);
        ASSERT_TRUE(WIFEXITED(result.status))
            << "status " << result.status << ", written " << ::testing::PrintToString(result.writes);
        EXPECT_EQ(WEXITSTATUS(result.status), c.exitCode);
        EXPECT_EQ(result.breaks, c.breaks);
        ASSERT_EQ(result.writes.size(), 5u);
        EXPECT_EQ(result.writes[2], kRule);
    }
}

} // namespace
