#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Time.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Setup.h"
#include "tests/support/RecordingListener.h"

namespace {

using Log = RecordingListener::Log;

// A real OS service on SDL's dummy video driver. Events are pushed into SDL's
// queue as the system would post them; the recorder is registered after the
// OS, as the other services are.
class PlatformSDLOSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        os = new Platform_SDL_OS("-window -nosound");
        Platform::SetPlatform_OS(os);
        ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(os->GetWindow());
        os->OsYield(); // whatever SDL queued while making the window
        Platform::RegisterEventListener(&recorder);
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&recorder);
        Platform::Shutdown();
    }

    // One OsYield; answers what the listeners got during it.
    Log Yield()
    {
        recorder.log.clear();
        os->OsYield();
        return recorder.log;
    }

    void PushWindowEvent(SDL_WindowEventID kind, int data1 = 0, int data2 = 0, Uint32 toWindow = 0)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = toWindow ? toWindow : windowId;
        event.window.event = static_cast<Uint8>(kind);
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushText(const char* text)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        ASSERT_LT(std::strlen(text), sizeof(event.text.text));
        std::strcpy(event.text.text, text);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError() << " (text input off?)";
    }

    void SetFocus(bool focus)
    {
        PushWindowEvent(focus ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
        os->OsYield();
        ASSERT_EQ(os->HasFocus(), focus);
    }

    Platform_SDL_OS* os = nullptr;
    Uint32 windowId = 0;
    RecordingListener recorder;
};

TEST_F(PlatformSDLOSTest, WindowStartsHiddenAtItsDefaultTitleAndSize)
{
    SDL_Window* window = os->GetWindow();
    Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quibb Game Engine");
    EXPECT_FALSE(os->HasFocus());
    EXPECT_FALSE(os->ExitRequested());

    os->SetWindowTitle("Wooplume");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Wooplume");
    os->SetWindowTitle(nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quibb Game Engine");
}

TEST_F(PlatformSDLOSTest, FocusChangesSendOneEventInTheYieldWhosePumpSawThem)
{
    EXPECT_EQ(Yield(), Log{"yield"});

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Yield(), (Log{"yield", "OnGainFocus"}));
    EXPECT_TRUE(os->HasFocus());
    EXPECT_EQ(Yield(), Log{"yield"});

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Yield(), Log{"yield"}) << "no change, no event";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Yield(), Log{"yield"}) << "away and back within one pump";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, windowId + 100);
    EXPECT_EQ(Yield(), Log{"yield"}) << "another window's focus";
    EXPECT_TRUE(os->HasFocus());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Yield(), (Log{"yield", "OnLoseFocus"}));
    EXPECT_FALSE(os->HasFocus());
    EXPECT_EQ(Yield(), Log{"yield"});
}

// Inactive, the yield leaves the processor to other programs for 16 ms.
TEST_F(PlatformSDLOSTest, InactiveYieldSleepsSixteenMilliseconds)
{
    auto start = std::chrono::steady_clock::now();
    os->OsYield();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(16));
}

// One size event per real change of the client area; maximising brings its
// size with the size event after it; a restore is always followed by one
// size event, the window's own size when SDL sends none.
TEST_F(PlatformSDLOSTest, WindowEventsBecomePlatformEventsUnderTheirFocusConditions)
{
    struct Pushed {
        SDL_WindowEventID kind;
        int data1;
        int data2;
    };
    struct Case {
        const char* name;
        bool focus;
        std::vector<Pushed> pushed;
        Log expected;
    };
    const Case cases[] = {
        {"resized while active", true, {{SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480}}, {"OnWmSize 640 480"}},
        {"the same size again", true, {{SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480}}, {}},
        {"resized while inactive", false, {{SDL_WINDOWEVENT_SIZE_CHANGED, 700, 500}}, {}},
        {"maximised while active",
         true,
         {{SDL_WINDOWEVENT_MAXIMIZED, 0, 0}, {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600}},
         {"OnWmSize 800 600"}},
        {"maximised while inactive",
         false,
         {{SDL_WINDOWEVENT_MAXIMIZED, 0, 0}, {SDL_WINDOWEVENT_SIZE_CHANGED, 900, 700}},
         {}},
        {"minimised while active", true, {{SDL_WINDOWEVENT_MINIMIZED, 0, 0}}, {"OnMinimize"}},
        {"minimised while inactive", false, {{SDL_WINDOWEVENT_MINIMIZED, 0, 0}}, {}},
        {"restored to a new size",
         true,
         {{SDL_WINDOWEVENT_RESTORED, 0, 0}, {SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480}},
         {"OnRestore", "OnWmSize 640 480"}},
        {"restored without a size event",
         true,
         {{SDL_WINDOWEVENT_RESTORED, 0, 0}},
         {"OnRestore", "OnWmSize 320 200"}},
        {"moved", true, {{SDL_WINDOWEVENT_MOVED, 10, 20}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focus);
        for (const Pushed& event : c.pushed)
            PushWindowEvent(event.kind, event.data1, event.data2);
        Log expected = {"yield"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Yield(), expected);
    }
    EXPECT_FALSE(os->ExitRequested());
}

// Restored while inactive: the size event follows in the pump that brings
// the focus back, before the focus event, and only once.
TEST_F(PlatformSDLOSTest, RestoreWhileInactiveSendsItsSizeOnceActive)
{
    SetFocus(false);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Yield(), (Log{"yield", "OnRestore"}));
    EXPECT_EQ(Yield(), Log{"yield"});
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmSize 320 200", "OnGainFocus"}));
    EXPECT_EQ(Yield(), Log{"yield"});
}

// The size events queued so far go out at once, each real change once; the
// other events stay queued, in their order, for the next pump.
TEST_F(PlatformSDLOSTest, QueuedSizeEventsAreSentAtOnce)
{
    SetFocus(true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400);
    PushText("x");
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400, windowId + 100);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400);
    recorder.log.clear();
    os->SendQueuedSizeEvents();
    EXPECT_EQ(recorder.log, Log{"OnWmSize 500 400"});
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmChar 120 88", "OnLoseFocus"}));
}

// A close request, from the window or from SDL (Ctrl+C, SIGTERM), is only
// noted: the window stays open and nothing else happens.
TEST_F(PlatformSDLOSTest, CloseAndQuitRequestExitAndItStays)
{
    const Uint32 requests[] = {SDL_WINDOWEVENT, SDL_QUIT};
    for (Uint32 request : requests) {
        SCOPED_TRACE(request == SDL_QUIT ? "SDL_QUIT" : "window close");
        TearDown();
        SetUp();
        SetFocus(true);
        if (request == SDL_QUIT) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&quit), 1);
        } else {
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        EXPECT_EQ(Yield(), Log{"yield"});
        EXPECT_TRUE(os->ExitRequested());
        EXPECT_EQ(SDL_GetWindowFromID(windowId), os->GetWindow());

        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        Yield();
        EXPECT_TRUE(os->ExitRequested());
    }
}

TEST_F(PlatformSDLOSTest, TypedTextCarriesTheLastKeyDownSeenWhileActive)
{
    SetFocus(true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    PushText("x");
    PushKey(SDL_KEYUP, SDL_SCANCODE_X);
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmChar 120 88", "OnWmKeyUp 88"}));

    // Inactive: the key going down is not recorded and types nothing, but
    // its release is still sent.
    SetFocus(false);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
    PushText("c");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYUP, SDL_SCANCODE_C);
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmKeyUp 67"}));

    SetFocus(true);
    PushText("a");
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmChar 97 88"}));
}

// What a key types with its modifiers, as Windows types it: SDL's text input
// leaves out control characters, which the keys type themselves; a key
// pressed with the left Alt (and no Control) is a system key and types
// nothing; the right Alt is AltGr, with which text comes through.
TEST_F(PlatformSDLOSTest, KeysTypeWhatWindowsTypesWithTheirModifiers)
{
    struct Case {
        SDL_Scancode key;
        Uint16 modifiers;
        const char* text; // SDL's text input after the key, or null
        Log expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {"OnWmChar 13 13"}},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, nullptr, {"OnWmChar 13 13"}},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {"OnWmChar 27 27"}},
        {SDL_SCANCODE_BACKSPACE, KMOD_LSHIFT, nullptr, {"OnWmChar 8 8"}},
        {SDL_SCANCODE_TAB, KMOD_NONE, nullptr, {"OnWmChar 9 9"}},
        {SDL_SCANCODE_RETURN, KMOD_LALT, nullptr, {}},
        {SDL_SCANCODE_RETURN, KMOD_RALT, nullptr, {}},
        {SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, {}},
        {SDL_SCANCODE_F1, KMOD_NONE, nullptr, {}},
        // With Control.
        {SDL_SCANCODE_X, KMOD_LCTRL, nullptr, {"OnWmChar 24 88"}},
        {SDL_SCANCODE_A, KMOD_RCTRL | KMOD_LSHIFT, nullptr, {"OnWmChar 1 65"}},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, nullptr, {"OnWmChar 10 13"}},
        {SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, nullptr, {"OnWmChar 127 8"}},
        {SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, nullptr, {"OnWmChar 27 219"}},
        {SDL_SCANCODE_SPACE, KMOD_LCTRL, nullptr, {"OnWmChar 32 32"}},
        {SDL_SCANCODE_TAB, KMOD_LCTRL, nullptr, {}},
        {SDL_SCANCODE_1, KMOD_LCTRL, nullptr, {}},
        {SDL_SCANCODE_X, KMOD_LCTRL | KMOD_LALT, nullptr, {}},
        // With Alt.
        {SDL_SCANCODE_X, KMOD_LALT, "x", {}},
        {SDL_SCANCODE_Q, KMOD_RALT, "@", {"OnWmChar 64 81"}},
        {SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_LALT, "@", {"OnWmChar 64 81"}},
        {SDL_SCANCODE_X, KMOD_NONE, "x", {"OnWmChar 120 88"}},
    };
    SetFocus(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.key)) + " with modifiers " +
                     std::to_string(c.modifiers));
        PushKey(SDL_KEYDOWN, c.key, c.modifiers);
        if (c.text)
            PushText(c.text);
        Log expected = {"yield"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Yield(), expected);
    }
}

// A key the engine has no code for goes down and up as 255, so that what it
// typed is released with it.
TEST_F(PlatformSDLOSTest, KeysWithoutACodeOfTheirOwnAreKey255)
{
    SetFocus(true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_EQUALS);
    PushText("=");
    PushKey(SDL_KEYUP, SDL_SCANCODE_KP_EQUALS);
    EXPECT_EQ(Yield(), (Log{"yield", "OnWmChar 61 255", "OnWmKeyUp 255"}));
}

TEST_F(PlatformSDLOSTest, TextInputIsDecodedAndCharactersAbove255AreDropped)
{
    struct Case {
        const char* name;
        const char* text;
        Log expected;
    };
    const Case cases[] = {
        {"ASCII", "Hi", {"OnWmChar 72 65", "OnWmChar 105 65"}},
        {"Latin-1 letters", "\xC3\xA9\xC3\xBF", {"OnWmChar 233 65", "OnWmChar 255 65"}},
        {"euro, CJK and emoji dropped",
         "\xE2\x82\xAC"
         "a\xE4\xB8\xAD\xF0\x9F\x98\x80"
         "b",
         {"OnWmChar 97 65", "OnWmChar 98 65"}},
        {"first above 255 dropped", "\xC4\x80", {}},
        {"cut sequence does not swallow the next",
         "\xC3"
         "b",
         {"OnWmChar 98 65"}},
        {"overlong NUL and stray bytes",
         "\xC0\x80\x80\xE9\xFF"
         "c",
         {"OnWmChar 99 65"}},
        {"sequence cut at the end", "d\xF0\x9F", {"OnWmChar 100 65"}},
    };
    SetFocus(true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Yield();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PushText(c.text);
        Log expected = {"yield"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Yield(), expected);
    }
}

TEST_F(PlatformSDLOSTest, SetCursorWithNullHidesTheCursor)
{
    ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Platform::SendEvent("setCURSOR", nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST(PlatformSDLOS, CommandLineIsKeptAsGiven)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* const lines[] = {nullptr, "", "   ", "-window  -nosound"};
    for (const char* line : lines) {
        SCOPED_TRACE(line ? line : "null");
        std::string given = line ? line : "";
        Platform_SDL_OS os(line ? given.c_str() : nullptr);
        given.assign(given.size(), 'z'); // the service keeps its own copy
        if (line)
            EXPECT_STREQ(os.GetCommandLineString(), line);
        else
            EXPECT_EQ(os.GetCommandLineString(), nullptr);
    }
}

TEST(PlatformSDLOS, ExecutableFolderIsTheFolderOfThisProgram)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Platform_SDL_OS os(nullptr);
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(os.GetExecutableFolder(), program.parent_path().string());
    EXPECT_NE(os.GetExecutableFolder()[0], '\0');
}

TEST(PlatformSDLSetup, CreatesTheServicesThatExist)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Platform_SDL_Setup("-window", 626, 596);
    Platform_OS* os = Platform::GetPlatform_OS();
    ASSERT_NE(os, nullptr);
    EXPECT_STREQ(os->GetCommandLineString(), "-window");
    ASSERT_NE(Platform::GetPlatform_Time(), nullptr);
    EXPECT_LT(Platform::GetPlatform_Time()->GetTime(), 5.0f);
    EXPECT_NE(Platform::GetPlatform_Sound(), nullptr);
    EXPECT_NE(Platform::GetPlatform_Input(), nullptr);
    EXPECT_NE(Platform::GetPlatform_Screen(), nullptr);
    EXPECT_NE(Platform::GetPlatform_FileSystem(), nullptr);
    EXPECT_NE(Platform::GetPlatform_Network(), nullptr);
    EXPECT_EQ(Platform::GetPlatform_3D(), nullptr);
    Platform::Shutdown();
    EXPECT_EQ(Platform::GetPlatform_OS(), nullptr);
}

} // namespace
