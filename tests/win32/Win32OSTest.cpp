#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "platform/win32/Platform_Win32_Wine.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/TempDirectory.h"

namespace {

using Log = RecordingListener::Log;

// The OS service with its real (hidden) window, and a listener after it.
class Win32OSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new Platform_Win32_OS(GetModuleHandleA(nullptr), "-window  -showfps");
        Platform::SetPlatform_OS(os);
        window = os->GetWindowHandle();
        ASSERT_NE(window, nullptr);
        Platform::RegisterEventListener(&recorder);
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&recorder);
        Platform::Shutdown();
    }

    // The events of one message handed straight to the window procedure.
    Log Send(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        recorder.log.clear();
        SendMessageA(window, message, wParam, lParam);
        return recorder.log;
    }

    void SetFocus(bool focus)
    {
        SendMessageA(window, WM_ACTIVATEAPP, focus, 0);
        ASSERT_EQ(os->HasFocus(), focus);
    }

    Platform_Win32_OS* os = nullptr;
    HWND window = nullptr;
    RecordingListener recorder;
};

std::string ClassName(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string Title(HWND window)
{
    char title[256] = {};
    GetWindowTextA(window, title, sizeof(title));
    return title;
}

TEST_F(Win32OSTest, TheWindowIsOfClassQuibbHiddenAndTitledByTheGame)
{
    EXPECT_EQ(ClassName(window), "Quibb");
    EXPECT_EQ(GetClassLongPtrA(window, GCL_STYLE) & (CS_BYTEALIGNCLIENT | CS_GLOBALCLASS),
              ULONG_PTR(CS_BYTEALIGNCLIENT | CS_GLOBALCLASS));
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, LONG_PTR(WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(IsWindowVisible(window)) << "the screen service shows it";
    EXPECT_EQ(Title(window), "Quibb Game Engine");
    os->SetWindowTitle("Wooplume");
    EXPECT_EQ(Title(window), "Wooplume");
    os->SetWindowTitle(nullptr);
    EXPECT_EQ(Title(window), "Quibb Game Engine");
    EXPECT_FALSE(os->HasFocus());
    EXPECT_FALSE(os->ExitRequested());
}

TEST_F(Win32OSTest, CommandLineAndExecutableFolder)
{
    EXPECT_STREQ(os->GetCommandLineString(), "-window  -showfps");
    {
        Platform_Win32_OS spaces(GetModuleHandleA(nullptr), "   ");
        EXPECT_STREQ(spaces.GetCommandLineString(), "   ");
        Platform_Win32_OS none(GetModuleHandleA(nullptr), nullptr);
        EXPECT_EQ(none.GetCommandLineString(), nullptr);
    }
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    const std::string path = module;
    EXPECT_EQ(os->GetExecutableFolder(), path.substr(0, path.rfind('\\')));
}

// What each message does, in order, with the application active, inactive
// and active again; a character typed while active carries the last key
// that went down while active.
TEST_F(Win32OSTest, MessagesBecomeEventsAsTheApplicationIsActiveOrNot)
{
    const struct {
        const char* name;
        bool active;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Log events;
    } cases[] = {
        {"key down, active", true, WM_KEYDOWN, 'Z', 0, {}},
        {"key down, inactive: not recorded", false, WM_KEYDOWN, 'Q', 0, {}},
        {"character, inactive", false, WM_CHAR, 'q', 0, {}},
        {"key up, inactive", false, WM_KEYUP, 'Q', 0, {"OnWmKeyUp 81"}},
        {"size, inactive", false, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), {}},
        {"minimised, inactive", false, WM_SIZE, SIZE_MINIMIZED, 0, {}},
        {"character, active", true, WM_CHAR, 'x', 0, {"OnWmChar 120 90"}},
        {"key down, active", true, WM_KEYDOWN, 'X', 0, {}},
        {"character, active", true, WM_CHAR, 'x', 0, {"OnWmChar 120 88"}},
        {"key up, active", true, WM_KEYUP, 'X', 0, {"OnWmKeyUp 88"}},
        {"restored", true, WM_SIZE, SIZE_RESTORED, MAKELPARAM(626, 596), {"OnWmSize 626 596"}},
        {"maximised", true, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1280, 990), {"OnWmSize 1280 990"}},
        {"minimised", true, WM_SIZE, SIZE_MINIMIZED, 0, {"OnMinimize"}},
        {"another's window maximised", true, WM_SIZE, SIZE_MAXHIDE, MAKELPARAM(1, 2), {}},
        {"another's window shown", true, WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(1, 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (os->HasFocus() != c.active)
            SetFocus(c.active);
        EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.events);
    }
}

// The restore command is announced before the system restores the window
// (here: shows it, with its size); a command that merely shares its bits
// with it is not.
TEST_F(Win32OSTest, TheRestoreCommandIsAnnouncedExactly)
{
    SetFocus(true);
    const Log events = Send(WM_SYSCOMMAND, SC_RESTORE);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(
        events,
        (Log{"OnRestore", "OnWmSize " + std::to_string(client.right) + " " + std::to_string(client.bottom)}));
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_RESTORE | 1), Log{});
}

TEST_F(Win32OSTest, CloseIsRequestedAndTheWindowStays)
{
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(os->ExitRequested());
    EXPECT_TRUE(IsWindow(window));
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(os->ExitRequested());
}

// The shape sent last is the one the window sets whenever the system asks
// it to; null hides the cursor.
TEST_F(Win32OSTest, TheWindowShowsTheCursorSentLast)
{
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    Platform::SendEvent("setcursor", cross);
    SetCursor(nullptr);
    SendMessageA(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), cross);
    Platform::SendEvent("SetCursor", nullptr);
    SendMessageA(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);
}

// Listeners yield before the pump; a change of focus is sent once the queue
// is empty, and a change there and back within one pump is none.
TEST_F(Win32OSTest, FocusEventsFollowThePump)
{
    recorder.log.clear();
    PostMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    os->OsYield();
    EXPECT_EQ(recorder.log, (Log{"yield", "OnGainFocus"}));

    recorder.log.clear();
    PostMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
    PostMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    os->OsYield();
    EXPECT_EQ(recorder.log, (Log{"yield"}));

    recorder.log.clear();
    PostMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
    os->OsYield();
    os->OsYield();
    EXPECT_EQ(recorder.log, (Log{"yield", "OnLoseFocus", "yield"}));

    // A change outside a pump sends nothing.
    recorder.log.clear();
    SetFocus(true);
    os->OsYield();
    EXPECT_EQ(recorder.log, (Log{"yield"}));
}

// Inactive, each yield leaves the processor for 16 ms.
TEST_F(Win32OSTest, AnInactiveYieldSleeps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        os->OsYield();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

// Debugger text goes to the standard error stream as well, in one piece,
// cut to 4095 characters.
TEST_F(Win32OSTest, DebugTextReachesTheStandardErrorStream)
{
    TempDirectory dir;
    const std::string path = dir / "stderr.txt";
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE previous = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, file);
    os->OutputDebugText("%s %d\n", "frame", 7);
    os->OutputDebugText("%s", std::string(5000, 'a').c_str());
    SetStdHandle(STD_ERROR_HANDLE, previous);
    CloseHandle(file);
    EXPECT_EQ(dir.ReadFile("stderr.txt"), "frame 7\n" + std::string(4095, 'a'));
}

// Current Wine exports "wine_get_unix_file_name" from kernel32 and not from
// ntdll; ntdll's "wine_get_version" tells Wine then.
TEST(Win32Wine, WineIsRecognised)
{
    HMODULE ntdll = GetModuleHandleA("ntdll");
    ASSERT_NE(ntdll, nullptr);
    const bool wine = GetProcAddress(ntdll, "wine_get_version") != nullptr;
    if (!wine)
        GTEST_SKIP() << "not under Wine";
    EXPECT_TRUE(IsRunningUnderWine());
}

} // namespace
