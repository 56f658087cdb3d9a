#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/XShell.h"
#include "tests/support/XvfbServer.h"

namespace {

using Log = RecordingListener::Log;

// Points SDL at the test's X server for the life of the object.
class XVideoDriver {
public:
    explicit XVideoDriver(const std::string& display)
        : oldDisplay_(Get("DISPLAY"))
        , oldDriver_(Get("SDL_VIDEODRIVER"))
    {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XVideoDriver()
    {
        Restore("DISPLAY", oldDisplay_);
        Restore("SDL_VIDEODRIVER", oldDriver_);
    }

private:
    static std::string Get(const char* name)
    {
        const char* value = getenv(name);
        return value ? value : "";
    }
    static void Restore(const char* name, const std::string& value)
    {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    std::string oldDisplay_;
    std::string oldDriver_;
};

// Yields until the listener has seen count events besides the yields, or 3 s pass.
Log YieldForEvents(Platform_OS& os, RecordingListener& recorder, size_t count)
{
    Log events;
    for (Uint64 end = SDL_GetTicks64() + 3000; SDL_GetTicks64() < end && events.size() < count;) {
        recorder.log.clear();
        os.OsYield();
        std::copy_if(recorder.log.begin(),
                     recorder.log.end(),
                     std::back_inserter(events),
                     [](const std::string& entry) { return entry != "yield"; });
    }
    return events;
}

// The real window on a real X server: the focus it is given and the keys
// pressed in it arrive as the platform events, through SDL's own text input.
TEST(PlatformSDLOSOnX, FocusAndKeysFromTheServerBecomePlatformEvents)
{
    if (std::system("command -v xdotool >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "xdotool or xwininfo is not installed";
    XvfbServer server(XvfbServer::Options{800, 600});
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb could not start: " << server.GetError();
    XVideoDriver driver(server.GetDisplay());

    auto* os = new Platform_SDL_OS(nullptr);
    Platform::SetPlatform_OS(os);
    ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
    RecordingListener recorder;
    Platform::RegisterEventListener(&recorder);
    os->SetWindowTitle("Quibb keys under test");
    SDL_ShowWindow(os->GetWindow());

    ASSERT_EQ(
        std::system(
            XShell::OnDisplay(server.GetDisplay(), XShell::FocusWindow("Quibb keys under test")).c_str()),
        0);
    EXPECT_EQ(YieldForEvents(*os, recorder, 1), Log{"OnGainFocus"});
    EXPECT_TRUE(os->HasFocus());

    ASSERT_EQ(std::system(XShell::OnDisplay(server.GetDisplay(), "timeout 10 xdotool key x Return").c_str()),
              0);
    EXPECT_EQ(YieldForEvents(*os, recorder, 4),
              (Log{"OnWmChar 120 88", "OnWmKeyUp 88", "OnWmChar 13 13", "OnWmKeyUp 13"}));

    // A key held while the focus goes elsewhere is released on the way out.
    std::string holdAndLeave = XShell::OnDisplay(
        server.GetDisplay(),
        "timeout 10 xdotool keydown c && sleep 0.3 && "
        "timeout 10 xdotool windowfocus --sync $(xwininfo -root | awk '/Window id:/ {print $4}')");
    ASSERT_EQ(std::system(holdAndLeave.c_str()), 0);
    EXPECT_EQ(YieldForEvents(*os, recorder, 3), (Log{"OnWmChar 99 67", "OnWmKeyUp 67", "OnLoseFocus"}));
    EXPECT_FALSE(os->HasFocus());
    EXPECT_EQ(std::system(XShell::OnDisplay(server.GetDisplay(), "timeout 10 xdotool keyup c").c_str()), 0);
    EXPECT_FALSE(os->ExitRequested());

    Platform::UnregisterEventListener(&recorder);
    Platform::Shutdown();
}

} // namespace
