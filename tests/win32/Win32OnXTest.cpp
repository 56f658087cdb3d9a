#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "platform/win32/Platform_Win32_Input.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "tests/support/HostShell.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/TempDirectory.h"

namespace {

using Log = RecordingListener::Log;

// The game's window on Wine's display, placed and shown as the screen
// service places and shows it, driven with the X server's own tools:
// xdotool for keys, the pointer and the focus, wmctrl for the close box,
// xwininfo to see where the window is.
class Win32OnXTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 626;
    static constexpr int kHeight = 596;

    void SetUp() override
    {
        if (HostShell::Run("command -v xdotool && command -v wmctrl && command -v xwininfo >/dev/null") != 0)
            GTEST_SKIP() << "xdotool, wmctrl or xwininfo is not installed";
        os = new Platform_Win32_OS(GetModuleHandleA(nullptr), nullptr);
        Platform::SetPlatform_OS(os);
        input = new Platform_Win32_Input(os);
        Platform::SetPlatform_Input(input);
        Platform::RegisterEventListener(&recorder);
        window = os->GetWindowHandle();
        title = "Wooplume " + std::to_string(GetCurrentProcessId());
        os->SetWindowTitle(title.c_str());

        RECT desktop;
        ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
        left = (desktop.right - kWidth) / 2;
        top = (desktop.bottom - kHeight) / 2;
        os->PlaceWindow(left, top, kWidth, kHeight);
        ShowWindow(window, SW_SHOW);
        ASSERT_TRUE(YieldUntil([&] { return os->HasFocus(); })) << "the new window was not given the focus";
        xWindow = HostShell::Output("xdotool search --name '^" + title + "$' | head -n 1");
        ASSERT_FALSE(xWindow.empty());
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&recorder);
        Platform::Shutdown();
    }

    bool X(const std::string& command) { return HostShell::Run(command) == 0; }

    // Yields (as the main loop does) until the condition holds, or 5 s pass.
    bool YieldUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            os->OsYield();
            if (condition())
                return true;
        }
        return false;
    }

    // The events sent since the log was last cleared, after a few more
    // yields for any that would follow, the yields left out.
    Log Events()
    {
        for (int i = 0; i < 20; ++i)
            os->OsYield();
        Log events;
        for (const std::string& entry : recorder.log) {
            if (entry != "yield")
                events.push_back(entry);
        }
        return events;
    }

    // The same, once the last event wanted has come.
    Log EventsUntil(const std::string& last)
    {
        YieldUntil(
            [&] { return std::find(recorder.log.begin(), recorder.log.end(), last) != recorder.log.end(); });
        return Events();
    }

    // xwininfo's fields of the window ("Absolute upper-left X", "Width", ...).
    std::map<std::string, int> XGeometry()
    {
        std::map<std::string, int> fields;
        std::istringstream lines(HostShell::Output("xwininfo -id " + xWindow));
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string name = line.substr(0, colon);
            name.erase(0, name.find_first_not_of(' '));
            fields[name] = std::atoi(line.c_str() + colon + 1);
        }
        return fields;
    }

    Platform_Win32_OS* os = nullptr;
    Platform_Win32_Input* input = nullptr;
    HWND window = nullptr;
    std::string title;
    std::string xWindow;
    int left = 0;
    int top = 0;
    RecordingListener recorder;
    TempDirectory dir;
};

// Placed as the screen service places it: the window's corner centred on
// the desktop, its client area 626 x 596, which is the X window Wine shows.
TEST_F(Win32OnXTest, TheClientAreaIs626By596AndTheWindowCentred)
{
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, left);
    EXPECT_EQ(outer.top, top);

    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    std::map<std::string, int> geometry = XGeometry();
    EXPECT_EQ(geometry["Width"], kWidth);
    EXPECT_EQ(geometry["Height"], kHeight);
    EXPECT_EQ(geometry["Absolute upper-left X"], origin.x);
    EXPECT_EQ(geometry["Absolute upper-left Y"], origin.y);
    EXPECT_EQ(HostShell::Output("xdotool getwindowname " + xWindow), title);
}

// Keys pressed on the X server: the character each types, with the key that
// went down, and the key's release; the key state while it is held.
TEST_F(Win32OnXTest, KeysFromTheServerBecomeEventsAndKeyStates)
{
    Platform_Input_KeyboardDevice* keyboard = input->GetKeyboardDevice();
    const struct {
        const char* key;
        Log events;
    } cases[] = {
        {"x", {"OnWmChar 120 88", "OnWmKeyUp 88"}},
        {"c", {"OnWmChar 99 67", "OnWmKeyUp 67"}},
        {"shift+x", {"OnWmChar 88 88", "OnWmKeyUp 16", "OnWmKeyUp 88"}},
        {"Escape", {"OnWmChar 27 27", "OnWmKeyUp 27"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        recorder.log.clear();
        ASSERT_TRUE(X(std::string("xdotool key ") + c.key));
        EXPECT_EQ(EventsUntil(c.events.back()), c.events);
    }
    EXPECT_EQ(keyboard->GetCharacterCount(), 4);
    EXPECT_EQ(keyboard->GetCharacter(2), 'X');

    ASSERT_TRUE(X("xdotool keydown Escape"));
    EXPECT_TRUE(YieldUntil([&] { return keyboard->IsKeyDown(27); }));
    recorder.log.clear();
    ASSERT_TRUE(X("xdotool keyup Escape"));
    EventsUntil("OnWmKeyUp 27");
    keyboard->IsKeyDown(27); // a press since the last query reads once
    EXPECT_FALSE(keyboard->IsKeyDown(27));
}

// The pointer in client coordinates, left of and above the window too, and
// the left button held on the window.
TEST_F(Win32OnXTest, PointerAndButtonFromTheServer)
{
    Platform_Input_MouseDevice* mouse = input->GetMouseDevice();
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const struct {
        std::string move;
        float x;
        float y;
    } cases[] = {
        {"--window " + xWindow + " 100 50", 100, 50},
        {"0 0", float(-origin.x), float(-origin.y)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        ASSERT_TRUE(X("xdotool mousemove --sync " + c.move));
        // Wine asks the server for the pointer at most every few frames.
        float x = 0;
        float y = 0;
        YieldUntil([&] {
            mouse->GetPosition(&x, &y);
            return x == c.x && y == c.y;
        });
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    ASSERT_TRUE(X("xdotool mousemove --sync --window " + xWindow + " 300 300 mousedown 1"));
    EXPECT_TRUE(YieldUntil([&] { return mouse->IsLeftButtonDown(); }));
    EXPECT_FALSE(mouse->IsRightButtonDown());
    ASSERT_TRUE(X("xdotool mouseup 1"));
    EXPECT_TRUE(YieldUntil([&] { return !mouse->IsLeftButtonDown(); }));
}

// Another program's window taking the focus and giving it back: one event
// each way, and no key reads as down while the focus is elsewhere.
TEST_F(Win32OnXTest, FocusLostToAnotherProgramAndRegained)
{
    const std::string pidFile = HostShell::Path(dir / "other.pid");
    ASSERT_TRUE(X("xmessage -title Other other >/dev/null 2>&1 & echo $! >'" + pidFile + "'"));
    recorder.log.clear();
    ASSERT_TRUE(X("xdotool search --sync --name '^Other$' windowactivate --sync"));
    EXPECT_EQ(EventsUntil("OnLoseFocus"), Log{"OnLoseFocus"});
    EXPECT_FALSE(os->HasFocus());

    ASSERT_TRUE(X("xdotool keydown Escape"));
    for (int i = 0; i < 5; ++i)
        os->OsYield();
    EXPECT_FALSE(input->GetKeyboardDevice()->IsKeyDown(27)) << "held, with the focus elsewhere";
    ASSERT_TRUE(X("xdotool keyup Escape"));

    // Not --sync: the window becomes active only as this thread pumps.
    recorder.log.clear();
    ASSERT_TRUE(X("xdotool windowactivate " + xWindow));
    EXPECT_EQ(EventsUntil("OnGainFocus"), Log{"OnGainFocus"});
    X("kill $(cat '" + pidFile + "')");
}

// Minimised while active the window sends "OnMinimize" and no size; Wine
// may take the focus away first, and then the minimised size comes while
// the application is inactive and sends nothing. Restored, it sends its
// size after "OnRestore".
TEST_F(Win32OnXTest, MinimisedAndRestoredByTheServer)
{
    recorder.log.clear();
    ASSERT_TRUE(X("xdotool windowminimize " + xWindow));
    ASSERT_TRUE(YieldUntil([&] { return IsIconic(window) != 0; }));
    Log minimised = Events();
    EXPECT_TRUE(minimised == Log{"OnMinimize"} || minimised == (Log{"OnMinimize", "OnLoseFocus"}) ||
                minimised == Log{"OnLoseFocus"})
        << ::testing::PrintToString(minimised);

    recorder.log.clear();
    ASSERT_TRUE(X("xdotool windowactivate " + xWindow));
    ASSERT_TRUE(YieldUntil([&] { return !IsIconic(window) && os->HasFocus(); }));
    Log restored = Events();
    ASSERT_GE(restored.size(), 2u);
    EXPECT_EQ(Log(restored.begin(), restored.begin() + 2), (Log{"OnRestore", "OnWmSize 626 596"}));
}

TEST_F(Win32OnXTest, ResizedByTheServer)
{
    recorder.log.clear();
    ASSERT_TRUE(X("xdotool windowsize --sync " + xWindow + " 500 400"));
    EXPECT_EQ(EventsUntil("OnWmSize 500 400"), Log{"OnWmSize 500 400"});
}

// The close box asks; the window stays until the main loop reacts.
TEST_F(Win32OnXTest, TheCloseBoxRequestsTheExitAndTheWindowStays)
{
    ASSERT_TRUE(X("wmctrl -i -c " + xWindow));
    EXPECT_TRUE(YieldUntil([&] { return os->ExitRequested(); }));
    EXPECT_TRUE(IsWindowVisible(window));
}

} // namespace
