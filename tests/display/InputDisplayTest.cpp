#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/InputManager.h"
#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "platform/sdl/Platform_SDL_Input.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "render/Bitmap_16bit.h"
#include "support/ScriptedScreen.h"
#include "support/XCommand.h"
#include "support/XvfbServer.h"

namespace {

constexpr int kWindowX = 100;
constexpr int kWindowY = 80;
constexpr int kWidth = 626;
constexpr int kHeight = 596;
// Pressed after what a test drives: once its release is seen, every event
// before it has been pumped.
constexpr const char* kSentinelKey = "F12";
constexpr int kSentinelCode = 123;

// Keeps the released keys and the shapes of "SetCursor".
class EventListener : public PlatformEventListener {
public:
    std::vector<int> keysUp;
    std::vector<SDL_Cursor*> cursors;

    void OnEvent(const char* eventName, void* eventData) override
    {
        if (std::strcmp(eventName, "OnWmKeyUp") == 0)
            keysUp.push_back(static_cast<PlatformEvent_KeyUp*>(eventData)->keyCode);
        else if (std::strcmp(eventName, "SetCursor") == 0)
            cursors.push_back(static_cast<SDL_Cursor*>(eventData));
    }
};

// The OS and input services in a real window on a private X server, driven
// by real key presses and pointer motion through XTEST (xdotool). The screen
// is scripted to the window's client area, with no scaling.
class InputDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<XvfbServer>(XvfbServer::Options());
        if (!server->IsRunning())
            GTEST_SKIP() << "No X server for this test: " << server->GetError();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        os = new Platform_SDL_OS(nullptr);
        Platform::SetPlatform_OS(os);
        window = os->GetWindow();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input = new Platform_SDL_Input(os);
        Platform::SetPlatform_Input(input);
        Platform::SetPlatform_Screen(new ScriptedScreen(kWidth, kHeight));
        keyboard = input->GetKeyboardDevice();
        mouse = input->GetMouseDevice();
        ASSERT_NE(keyboard, nullptr);
        ASSERT_NE(mouse, nullptr);
        Platform::RegisterEventListener(&listener);

        SDL_SetWindowSize(window, kWidth, kHeight);
        SDL_SetWindowPosition(window, kWindowX, kWindowY);
        SDL_ShowWindow(window);
        SDL_SetWindowInputFocus(window);
        ASSERT_TRUE(PumpUntil([&] { return os->HasFocus(); })) << "the window never got the focus";
        ASSERT_TRUE(PumpUntil([&] {
            int x = 0;
            int y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            return x == kWindowX && y == kWindowY;
        })) << "the window is not where it was put";
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&listener);
        Platform::Shutdown();
        server.reset();
    }

    // Pumps the OS service's events until the condition holds, at most
    // five seconds.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            os->OsYield();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void Xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "xdotool");
        ASSERT_EQ(XCommand::Run(arguments), 0)
            << "xdotool " << arguments[1] << " failed (is xdotool installed?)";
    }

    // Runs the command, then pumps until the sentinel key's release shows
    // that all it caused has arrived.
    void Drive(const std::vector<std::string>& arguments)
    {
        ASSERT_NO_FATAL_FAILURE(Xdotool(arguments));
        listener.keysUp.clear();
        ASSERT_NO_FATAL_FAILURE(Xdotool({"key", kSentinelKey}));
        ASSERT_TRUE(PumpUntil([&] {
            for (int key : listener.keysUp)
                if (key == kSentinelCode)
                    return true;
            return false;
        })) << "the key presses never arrived";
    }

    static bool Held(SDL_Scancode scancode) { return SDL_GetKeyboardState(nullptr)[scancode] != 0; }

    // Puts the pointer at a desktop position by real motion: a warp next to
    // it and a one-pixel move, too small to be accelerated. SDL's global
    // pointer state follows real motion only.
    void MovePointer(int x, int y)
    {
        ASSERT_NO_FATAL_FAILURE(Xdotool({"mousemove", std::to_string(x - 1), std::to_string(y - 1)}));
        ASSERT_NO_FATAL_FAILURE(Xdotool({"mousemove_relative", "--", "1", "1"}));
        ASSERT_TRUE(PumpUntil([&] {
            int globalX = 0;
            int globalY = 0;
            SDL_GetGlobalMouseState(&globalX, &globalY);
            return globalX == x && globalY == y;
        })) << "the pointer did not reach "
            << x << ", " << y;
    }

    std::unique_ptr<XvfbServer> server;
    Platform_SDL_OS* os = nullptr;
    Platform_SDL_Input* input = nullptr;
    Platform_Input_KeyboardDevice* keyboard = nullptr;
    Platform_Input_MouseDevice* mouse = nullptr;
    SDL_Window* window = nullptr;
    EventListener listener;
};

struct KeyCase {
    // As xdotool takes it; the right-hand modifiers by their X key codes,
    // since xdotool presses the left one too for a modifier's name.
    const char* name;
    SDL_Scancode scancode;
    int code;
    int sideCode; // a modifier's code for its own side, or 0
    int otherSideCode;
};

const KeyCase kKeys[] = {
    {"x", SDL_SCANCODE_X, 88, 0, 0},
    {"c", SDL_SCANCODE_C, 67, 0, 0},
    {"Escape", SDL_SCANCODE_ESCAPE, 27, 0, 0},
    {"Alt_L", SDL_SCANCODE_LALT, 18, 164, 165},
    {"Return", SDL_SCANCODE_RETURN, 13, 0, 0},
    {"108", SDL_SCANCODE_RALT, 18, 165, 164},
    {"Shift_L", SDL_SCANCODE_LSHIFT, 16, 160, 161},
    {"62", SDL_SCANCODE_RSHIFT, 16, 161, 160},
    {"Control_L", SDL_SCANCODE_LCTRL, 17, 162, 163},
    {"105", SDL_SCANCODE_RCTRL, 17, 163, 162},
    {"Left", SDL_SCANCODE_LEFT, 37, 0, 0},
    {"F1", SDL_SCANCODE_F1, 112, 0, 0},
};

// Each key reads as down by its code and, for a modifier, by the code of its
// side (not the other side's), as the Windows key state answers.
TEST_F(InputDisplayTest, RealKeysArriveAsTheirVirtualKeyCodes)
{
    for (const KeyCase& key : kKeys) {
        SCOPED_TRACE(key.name);
        std::vector<int> codes = {key.code};
        if (key.sideCode)
            codes.push_back(key.sideCode);
        ASSERT_NO_FATAL_FAILURE(Xdotool({"keydown", key.name}));
        ASSERT_TRUE(PumpUntil([&] { return Held(key.scancode); }));
        for (int code : codes) {
            SCOPED_TRACE(code);
            EXPECT_TRUE(keyboard->IsKeyDown(code));
            EXPECT_TRUE(keyboard->IsKeyDown(code)) << "held, it stays down";
        }
        if (key.otherSideCode) {
            EXPECT_FALSE(keyboard->IsKeyDown(key.otherSideCode));
        }

        ASSERT_NO_FATAL_FAILURE(Xdotool({"keyup", key.name}));
        ASSERT_TRUE(PumpUntil([&] { return !Held(key.scancode); }));
        for (int code : codes)
            EXPECT_FALSE(keyboard->IsKeyDown(code)) << code;
        EXPECT_EQ(listener.keysUp.back(), key.code) << "the release names the same key";

        // Down and up between two queries: seen by the next one only.
        ASSERT_NO_FATAL_FAILURE(Drive({"key", key.name}));
        EXPECT_FALSE(Held(key.scancode));
        for (int code : codes) {
            SCOPED_TRACE(code);
            EXPECT_TRUE(keyboard->IsKeyDown(code));
            EXPECT_FALSE(keyboard->IsKeyDown(code));
        }
    }
}

TEST_F(InputDisplayTest, KeyIsPressedInExactlyOneFrame)
{
    InputManager manager;
    struct Frame {
        const char* drive; // xdotool command before the frame, or null
        const char* key;
        bool down;
        bool pressed;
        bool released;
    };
    const Frame frames[] = {
        {nullptr, "x", false, false, false},
        {"keydown", "x", true, true, false},
        {nullptr, "x", true, false, false},
        {nullptr, "x", true, false, false},
        {"keyup", "x", false, false, true},
        {nullptr, "x", false, false, false},
        {"key", "x", true, true, false},
        {nullptr, "x", false, false, true},
        {"keydown", "Return", true, true, false},
        {"keyup", "Return", false, false, true},
    };
    int number = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(number++));
        if (frame.drive) {
            ASSERT_NO_FATAL_FAILURE(Drive({frame.drive, frame.key}));
        }
        manager.Update();
        const int code = frame.key[0] == 'x' ? 88 : 13;
        EXPECT_EQ(manager.IsKeyDown(code), frame.down);
        EXPECT_EQ(manager.WasKeyPressed(code), frame.pressed);
        EXPECT_EQ(manager.WasKeyReleased(code), frame.released);
    }
}

// What the frame loop asks for its full-screen toggle, after a quick Alt+Enter.
TEST_F(InputDisplayTest, AltEnterTappedBetweenFramesIsSeenOnce)
{
    InputManager manager;
    ASSERT_NO_FATAL_FAILURE(Drive({"key", "alt+Return"}));
    manager.Update();
    EXPECT_TRUE(manager.IsKeyDown(18) && manager.WasKeyPressed(13));
    manager.Update();
    EXPECT_FALSE(manager.IsKeyDown(18) && manager.WasKeyPressed(13));
}

TEST_F(InputDisplayTest, TypedCharactersReachTheKeyboardAndTheManager)
{
    InputManager manager;
    const struct {
        std::vector<std::string> drive;
        std::string typed;
    } cases[] = {
        {{"type", "Hi!"}, "Hi!"},
        {{"key", "Return"}, "\r"},
        {{"key", "alt+Return"}, ""},
        {{"key", "BackSpace", "Tab"}, "\b\t"},
        // Control characters, as Windows types them; Alt and a letter is a
        // system key there and types nothing.
        {{"key", "ctrl+x"}, "\x18"},
        {{"key", "ctrl+Return", "ctrl+bracketleft"}, "\n\x1B"},
        {{"key", "alt+x"}, ""},
        {{"key", "ctrl+alt+x"}, ""},
    };
    std::string all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive[1]);
        ASSERT_NO_FATAL_FAILURE(Drive(c.drive));
        std::string typed;
        for (int i = 0; i < keyboard->GetCharacterCount(); ++i)
            typed += static_cast<char>(keyboard->GetCharacter(i));
        EXPECT_EQ(typed, c.typed);
        manager.Update();
        EXPECT_EQ(keyboard->GetCharacterCount(), 0) << "the manager empties the device";
        all += c.typed;
    }
    std::string collected;
    for (int i = 0; i < manager.GetTypedCharacterCount(); ++i)
        collected += static_cast<char>(manager.GetTypedCharacter(i));
    EXPECT_EQ(collected, all);
    EXPECT_FALSE(manager.IsCharDown('H')) << "every key has been released";
}

// A key the US layout has no code for still types; what it typed is down
// while it is held and up once it is released, whatever key is held besides:
// the Japanese keyboard's ro key (Shift and ro type "_") and the keypad's "=".
TEST_F(InputDisplayTest, CharacterOfAKeyWithoutAUsCodeIsReleasedWithIt)
{
    const struct {
        const char* layout;
        const char* modifier; // held around the key, or null
        const char* key;      // as xdotool names it: a key symbol or an X key code
        char typed;
    } cases[] = {
        {"jp", "shift", "97", '_'},
        {"us", nullptr, "KP_Equal", '='},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(XCommand::Run({"setxkbmap", c.layout}), 0)
            << "setxkbmap failed (is x11-xkb-utils installed?)";
        if (c.modifier) {
            ASSERT_NO_FATAL_FAILURE(Drive({"keydown", c.modifier}));
        }
        keyboard->ClearCharacters();
        ASSERT_NO_FATAL_FAILURE(Drive({"keydown", c.key}));
        ASSERT_EQ(keyboard->GetCharacterCount(), 1);
        EXPECT_EQ(keyboard->GetCharacter(0), c.typed);
        EXPECT_TRUE(keyboard->IsCharDown(c.typed));
        ASSERT_NO_FATAL_FAILURE(Drive({"keyup", c.key}));
        EXPECT_FALSE(keyboard->IsCharDown(c.typed));
        if (c.modifier) {
            ASSERT_NO_FATAL_FAILURE(Drive({"keyup", c.modifier}));
        }
    }
}

TEST_F(InputDisplayTest, PositionIsRelativeToTheWindow)
{
    const struct {
        const char* where;
        int x;
        int y;
    } cases[] = {
        {"inside", 300, 200},
        {"top-left corner", kWindowX, kWindowY},
        {"left of it", 50, 300},
        {"above it", 300, 20},
        {"right of it", 1000, 300},
        {"below it", 300, 900},
        {"last pixel", kWindowX + kWidth - 1, kWindowY + kHeight - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(MovePointer(c.x, c.y));
        float x = 0;
        float y = 0;
        mouse->GetPosition(&x, &y);
        EXPECT_EQ(x, c.x - kWindowX);
        EXPECT_EQ(y, c.y - kWindowY);
    }
}

// The device reports the button as the system holds it; the manager counts
// it as up while the cursor is outside the window.
TEST_F(InputDisplayTest, MouseButtonsReadAsUpOutsideTheWindow)
{
    InputManager manager;
    const struct {
        const char* step;
        int x;
        int y;
        const char* button; // xdotool's mousedown or mouseup of button 1, or null
        bool deviceDown;
        bool down;
        bool pressed;
        bool released;
    } frames[] = {
        {"pressed left of the window", 40, 300, "mousedown", true, false, false, false},
        {"dragged in", 300, 300, nullptr, true, true, true, false},
        {"dragged above", 300, 10, nullptr, true, false, false, true},
        {"dragged back in", 400, 400, nullptr, true, true, true, false},
        {"released inside", 400, 400, "mouseup", false, false, false, true},
        {"pressed inside", 410, 410, "mousedown", true, true, true, false},
        {"dragged out right", 900, 410, nullptr, true, false, false, true},
        {"released outside", 900, 410, "mouseup", false, false, false, false},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.step);
        ASSERT_NO_FATAL_FAILURE(MovePointer(frame.x, frame.y));
        if (frame.button) {
            ASSERT_NO_FATAL_FAILURE(Xdotool({frame.button, "1"}));
            ASSERT_TRUE(PumpUntil([&] {
                bool held = SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK;
                return held == frame.deviceDown;
            }));
        }
        manager.Update();
        EXPECT_EQ(manager.GetCursorX(), frame.x - kWindowX);
        EXPECT_EQ(manager.IsKeyDown(1), frame.down);
        EXPECT_EQ(manager.WasKeyPressed(1), frame.pressed);
        EXPECT_EQ(manager.WasKeyReleased(1), frame.released);
        EXPECT_EQ(mouse->IsLeftButtonDown(), frame.deviceDown);
        EXPECT_FALSE(mouse->IsRightButtonDown());
    }
}

// The X server's view of the cursor shown over the window.
class CursorDisplayTest : public InputDisplayTest {
protected:
    void SetUp() override
    {
        InputDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        display = XOpenDisplay(server->GetDisplay().c_str());
        ASSERT_NE(display, nullptr);
        int eventBase = 0;
        int errorBase = 0;
        ASSERT_TRUE(XFixesQueryExtension(display, &eventBase, &errorBase)) << "the X server has no XFIXES";
        ASSERT_NO_FATAL_FAILURE(MovePointer(kWindowX + 50, kWindowY + 50));
    }

    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
        InputDisplayTest::TearDown();
    }

    struct Image {
        int width = 0;
        int height = 0;
        int hotSpotX = 0;
        int hotSpotY = 0;
        std::vector<uint32_t> pixels; // ARGB
    };

    // The shape the server shows; waits up to five seconds for one of the
    // given size, as SDL's requests travel on its own connection.
    Image ShownImage(int width, int height)
    {
        Image image;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            XFixesCursorImage* shown = XFixesGetCursorImage(display);
            if (shown) {
                image.width = shown->width;
                image.height = shown->height;
                image.hotSpotX = shown->xhot;
                image.hotSpotY = shown->yhot;
                image.pixels.assign(shown->pixels, shown->pixels + size_t(shown->width) * shown->height);
                XFree(shown);
            }
            if (image.width == width && image.height == height)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return image;
    }

    Display* display = nullptr;
};

TEST_F(CursorDisplayTest, CursorShowsTheColoursWithAlphaBelow128Transparent)
{
    // One pixel per case: the colour, its alpha, and the ARGB the server shows.
    const struct {
        uint16_t color;
        uint8_t alpha;
        uint32_t shown;
    } pixels[] = {
        {0xF800, 255, 0xFFF80000},
        {0x07E0, 128, 0xFF00FC00},
        {0x001F, 127, 0x00000000},
        {0xFFFF, 255, 0xFFF8FCF8},
        {0x0000, 255, 0xFF000000},
        {0x8410, 0, 0x00000000},
        {0x1234, 200, 0xFF1044A0},
        {0xFFFF, 1, 0x00000000},
    };
    constexpr int kShapeWidth = 4;
    constexpr int kShapeHeight = 2;
    static_assert(std::size(pixels) == kShapeWidth * kShapeHeight);
    uint16_t colors[kShapeWidth * kShapeHeight];
    uint8_t alphas[kShapeWidth * kShapeHeight];
    for (size_t i = 0; i < std::size(pixels); ++i) {
        colors[i] = pixels[i].color;
        alphas[i] = pixels[i].alpha;
    }
    const int index = input->CreateCursor(kShapeWidth, kShapeHeight, 3, 1, colors, alphas);
    ASSERT_EQ(index, 1);

    input->SetCursor(index);
    ASSERT_EQ(listener.cursors.size(), 1u);
    ASSERT_NE(listener.cursors[0], nullptr);
    EXPECT_EQ(SDL_GetCursor(), listener.cursors[0]);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    Image image = ShownImage(kShapeWidth, kShapeHeight);
    ASSERT_EQ(image.width, kShapeWidth);
    ASSERT_EQ(image.height, kShapeHeight);
    EXPECT_EQ(image.hotSpotX, 3);
    EXPECT_EQ(image.hotSpotY, 1);
    for (size_t i = 0; i < std::size(pixels); ++i)
        EXPECT_EQ(image.pixels[i], pixels[i].shown)
            << "pixel " << i << std::hex << " colour " << pixels[i].color;
}

TEST_F(CursorDisplayTest, SetCursorSendsTheShapeOrNullAndTheServerFollows)
{
    const uint16_t white[9] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const uint8_t opaque[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    ASSERT_EQ(input->CreateCursor(2, 2, 0, 0, white, opaque), 1);
    ASSERT_EQ(input->CreateCursor(3, 3, 1, 1, white, opaque), 2);

    const struct {
        int index;
        int size; // of the shape shown; 0 when hidden
    } cases[] = {{1, 2}, {2, 3}, {0, 0}, {1, 2}, {3, 0}, {-1, 0}};
    SDL_Cursor* shapes[3] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        listener.cursors.clear();
        input->SetCursor(c.index);
        ASSERT_EQ(listener.cursors.size(), 1u);
        SDL_Cursor* sent = listener.cursors[0];
        EXPECT_EQ(sent != nullptr, c.size != 0);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.size ? SDL_ENABLE : SDL_DISABLE);
        if (c.size) {
            EXPECT_EQ(SDL_GetCursor(), sent);
            if (!shapes[c.index])
                shapes[c.index] = sent;
            EXPECT_EQ(sent, shapes[c.index]) << "the same shape each time";
            Image image = ShownImage(c.size, c.size);
            EXPECT_EQ(image.width, c.size);
            EXPECT_EQ(image.pixels, std::vector<uint32_t>(size_t(c.size) * c.size, 0xFFF8FCF8));
        } else {
            // Hidden: the server shows a shape with nothing visible in it.
            Image image = ShownImage(1, 1);
            for (uint32_t pixel : image.pixels)
                EXPECT_EQ(pixel >> 24, 0u);
        }
    }
    EXPECT_NE(shapes[1], shapes[2]);

    listener.cursors.clear();
    input->SetDefaultCursor();
    ASSERT_EQ(listener.cursors.size(), 1u);
    EXPECT_EQ(listener.cursors[0], SDL_GetDefaultCursor());
    EXPECT_NE(SDL_GetDefaultCursor(), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// A shape that could not be made takes no number.
TEST_F(CursorDisplayTest, CursorsAreNumberedFromOneUpTo256)
{
    const uint16_t color = 0x07E0;
    const uint8_t alpha = 255;
    EXPECT_EQ(input->CreateCursor(1, 1, 1, 0, &color, &alpha), 0) << "hot spot outside the shape";
    for (int expected = 1; expected <= 256; ++expected)
        ASSERT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), expected);
    EXPECT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), 0);
    input->SetCursor(256);
    EXPECT_EQ(listener.cursors.back(), SDL_GetCursor());
    input->SetCursor(257);
    EXPECT_EQ(listener.cursors.back(), nullptr);
}

// The service frees its shapes when it ends, so none may stay in use.
TEST_F(CursorDisplayTest, EndingTheServiceWhileItsShapeIsShownRestoresTheArrow)
{
    auto* second = new Platform_SDL_Input(os);
    const uint16_t color = 0x07E0;
    const uint8_t alpha = 255;
    ASSERT_EQ(second->CreateCursor(1, 1, 0, 0, &color, &alpha), 1);
    second->SetCursor(1);
    listener.cursors.clear();
    delete second;
    EXPECT_EQ(listener.cursors, std::vector<SDL_Cursor*>{SDL_GetDefaultCursor()});
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Through the manager: a shape added under a game id, selected by that id,
// and the cursor kept out of sight in full screen when hidden.
TEST_F(CursorDisplayTest, ManagerSelectsAddedShapesById)
{
    InputManager manager;
    Bitmap_16bit shape(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            shape.SetPixelColor(x, y, 0xF800, 0);
    ASSERT_TRUE(manager.AddCursor(7, &shape, 1, 2));
    listener.cursors.clear();
    manager.SetCursor(7);
    ASSERT_EQ(listener.cursors.size(), 1u);
    Image image = ShownImage(2, 3);
    EXPECT_EQ(image.hotSpotX, 1);
    EXPECT_EQ(image.hotSpotY, 2);
    EXPECT_EQ(image.pixels, std::vector<uint32_t>(6, 0xFFF80000));

    auto* screen = static_cast<ScriptedScreen*>(Platform::GetPlatform_Screen());
    screen->fullscreen = true;
    manager.HideCursor();
    EXPECT_EQ(listener.cursors.back(), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    screen->fullscreen = false;
    manager.RefreshCursor();
    EXPECT_EQ(listener.cursors.back(), listener.cursors[0]);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
