#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "platform/sdl/Platform_SDL_Input.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "support/RecordingOS.h"

namespace {

// Keeps the data of every "SetCursor" sent.
class CursorListener : public PlatformEventListener {
public:
    std::vector<SDL_Cursor*> shown;

    void OnEvent(const char* eventName, void* eventData) override
    {
        if (std::strcmp(eventName, "SetCursor") == 0)
            shown.push_back(static_cast<SDL_Cursor*>(eventData));
    }
};

// The real OS and input services on SDL's dummy video driver. Events are
// pushed into SDL's queue as the system would post them and reach the
// devices through the OS service's pump, as in the running program.
class PlatformSDLInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        os = new Platform_SDL_OS(nullptr);
        Platform::SetPlatform_OS(os);
        ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(os->GetWindow());
        input = new Platform_SDL_Input(os);
        Platform::SetPlatform_Input(input);
        keyboard = input->GetKeyboardDevice();
        ASSERT_NE(keyboard, nullptr);
        SetFocus(true);
    }

    void TearDown() override { Platform::Shutdown(); }

    void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushKey(Uint32 type, SDL_Scancode scancode)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        Push(event);
    }

    void PushText(const char* text)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        std::strcpy(event.text.text, text);
        Push(event);
    }

    void PushButton(Uint8 button)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = windowId;
        event.button.button = button;
        event.button.state = SDL_PRESSED;
        Push(event);
    }

    // A key going down and typing its character, as X delivers a key press.
    void Type(SDL_Scancode scancode, const char* text)
    {
        PushKey(SDL_KEYDOWN, scancode);
        PushText(text);
    }

    void SetFocus(bool focus)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = focus ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Push(event);
        os->OsYield();
        ASSERT_EQ(os->HasFocus(), focus);
    }

    static void SendChar(int character, int key)
    {
        PlatformEvent_Char data = {character, key};
        Platform::SendEvent("OnWmChar", &data);
    }

    static void SendKeyUp(int key)
    {
        PlatformEvent_KeyUp data = {key};
        Platform::SendEvent("OnWmKeyUp", &data);
    }

    std::string Characters()
    {
        std::string text;
        for (int i = 0; i < keyboard->GetCharacterCount(); ++i)
            text += static_cast<char>(keyboard->GetCharacter(i));
        return text;
    }

    Platform_SDL_OS* os = nullptr;
    Platform_SDL_Input* input = nullptr;
    Platform_Input_KeyboardDevice* keyboard = nullptr;
    Uint32 windowId = 0;
};

TEST_F(PlatformSDLInputTest, TypedCharactersStayDownUntilTheirKeyIsReleased)
{
    Type(SDL_SCANCODE_A, "a");
    Type(SDL_SCANCODE_B, "b");
    os->OsYield();
    EXPECT_EQ(Characters(), "ab");
    EXPECT_EQ(keyboard->GetCharacter(2), 0);
    EXPECT_EQ(keyboard->GetCharacter(-1), 0);

    keyboard->ClearCharacters();
    EXPECT_EQ(keyboard->GetCharacterCount(), 0);
    EXPECT_TRUE(keyboard->IsCharDown('a')) << "clearing the buffer releases nothing";
    EXPECT_TRUE(keyboard->IsCharDown('b'));

    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    os->OsYield();
    EXPECT_FALSE(keyboard->IsCharDown('a'));
    EXPECT_TRUE(keyboard->IsCharDown('b'));

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    os->OsYield();
    EXPECT_TRUE(keyboard->IsCharDown('b')) << "a key that typed nothing releases nothing";
    EXPECT_FALSE(keyboard->IsCharDown('B'));
    EXPECT_TRUE(keyboard->IsCharDown('b' + 256)) << "low 8 bits";
}

TEST_F(PlatformSDLInputTest, ControlKeysTypeTheirCharacterToo)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    os->OsYield();
    EXPECT_EQ(Characters(), "\r\x1B");
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    os->OsYield();
    EXPECT_FALSE(keyboard->IsCharDown(13));
    EXPECT_TRUE(keyboard->IsCharDown(27));
}

TEST_F(PlatformSDLInputTest, FullBufferDropsTheOldestCharacters)
{
    for (int i = 0; i < 300; ++i)
        SendChar(i, 65);
    ASSERT_EQ(keyboard->GetCharacterCount(), 256);
    EXPECT_EQ(keyboard->GetCharacter(0), 300 - 256);
    EXPECT_EQ(keyboard->GetCharacter(255), 299 & 0xFF);
    SendChar('z', 90);
    EXPECT_EQ(keyboard->GetCharacterCount(), 256);
    EXPECT_EQ(keyboard->GetCharacter(255), 'z');
}

// The rules of the character events, through the platform's event list.
TEST_F(PlatformSDLInputTest, KeyUpReleasesEveryCharacterItTyped)
{
    SendChar('a', 65);
    SendChar('A', 65);                 // the same key with Shift
    SendChar(0x100 + 'x', 0x100 + 88); // both reduced to their low 8 bits
    SendChar('b', 66);
    EXPECT_EQ(Characters(), "aAxb");

    SendKeyUp(65);
    EXPECT_FALSE(keyboard->IsCharDown('A'));
    EXPECT_FALSE(keyboard->IsCharDown('a'));
    EXPECT_TRUE(keyboard->IsCharDown('b'));

    // Typed again after a character of a lower code: its release still counts.
    SendChar('a', 65);
    SendKeyUp(65);
    EXPECT_FALSE(keyboard->IsCharDown('a'));

    Platform::SendEvent("onwmKEYUP", nullptr); // no data, no effect
    PlatformEvent_KeyUp x = {88};
    Platform::SendEvent("onwmkeyup", &x);
    EXPECT_FALSE(keyboard->IsCharDown('x')) << "names are compared without regard to case";
    EXPECT_TRUE(keyboard->IsCharDown('b'));
}

TEST_F(PlatformSDLInputTest, CharactersBeforeTheKeyboardExistsAreDropped)
{
    Platform_SDL_Input fresh(os);
    SendChar('q', 81); // reaches both services; the fresh one has no keyboard yet
    Platform_Input_KeyboardDevice* freshKeyboard = fresh.GetKeyboardDevice();
    EXPECT_EQ(freshKeyboard->GetCharacterCount(), 0);
    EXPECT_FALSE(freshKeyboard->IsCharDown('q'));
    EXPECT_EQ(fresh.GetKeyboardDevice(), freshKeyboard) << "made once";
    EXPECT_EQ(keyboard->GetCharacterCount(), 1);
}

// A press between two queries is seen by the next query of that key and by
// no later one. SDL's own key state is not fed by pushed events, so what is
// seen here is the "pressed since" half alone.
TEST_F(PlatformSDLInputTest, KeyPressedSinceThePreviousQueryReadsAsDownOnce)
{
    const struct {
        SDL_Scancode scancode;
        int key;
    } cases[] = {
        {SDL_SCANCODE_X, 88},
        {SDL_SCANCODE_C, 67},
        {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_LALT, 18},
        {SDL_SCANCODE_RALT, 18},
        {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_RSHIFT, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_FALSE(keyboard->IsKeyDown(c.key));
        PushKey(SDL_KEYDOWN, c.scancode);
        PushKey(SDL_KEYUP, c.scancode);
        os->OsYield();
        EXPECT_TRUE(keyboard->IsKeyDown(c.key));
        EXPECT_FALSE(keyboard->IsKeyDown(c.key));
    }
}

TEST_F(PlatformSDLInputTest, MouseButtonPressedSinceThePreviousQueryReadsAsDownOnce)
{
    Platform_Input_MouseDevice* mouse = input->GetMouseDevice();
    ASSERT_NE(mouse, nullptr);
    PushButton(SDL_BUTTON_LEFT);
    PushButton(SDL_BUTTON_RIGHT);
    EXPECT_TRUE(mouse->IsLeftButtonDown());
    EXPECT_FALSE(keyboard->IsKeyDown(1)) << "one state for both devices";
    EXPECT_TRUE(keyboard->IsKeyDown(2));
    EXPECT_FALSE(mouse->IsRightButtonDown());
}

TEST_F(PlatformSDLInputTest, WithoutFocusEveryKeyIsUpAndEarlierPressesAreForgotten)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushButton(SDL_BUTTON_LEFT);
    SetFocus(false);
    EXPECT_FALSE(keyboard->IsKeyDown(27));
    EXPECT_FALSE(input->GetMouseDevice()->IsLeftButtonDown());
    SetFocus(true);
    EXPECT_FALSE(keyboard->IsKeyDown(27));
    EXPECT_FALSE(input->GetMouseDevice()->IsLeftButtonDown());

    const int outside[] = {-1, 256, 100000};
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    for (int code : outside)
        EXPECT_FALSE(keyboard->IsKeyDown(code)) << code;
    EXPECT_TRUE(keyboard->IsKeyDown(88));
}

// The input service without a window, on a bare SDL video subsystem whose
// dummy driver has no cursors, with the reports recorded.
class PlatformSDLInputReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        input = new Platform_SDL_Input(nullptr);
        Platform::SetPlatform_Input(input);
        Platform::RegisterEventListener(&listener);
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&listener);
        Platform::Shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    RecordingOS* os = nullptr;
    Platform_SDL_Input* input = nullptr;
    CursorListener listener;
};

TEST_F(PlatformSDLInputReportTest, ShapeThatCannotBeMadeAnswersZeroWithAMessage)
{
    const uint16_t color = 0;
    const uint8_t alpha = 255;
    const struct {
        const char* name;
        int width;
        int height;
        int hotSpotX;
        int hotSpotY;
        const uint16_t* colors;
        const uint8_t* alphas;
        const char* message;
    } cases[] = {
        {"no width", 0, 1, 0, 0, &color, &alpha, "Couldn't create cursor: no picture of 0 x 1 pixels\n"},
        {"negative height",
         1,
         -4,
         0,
         0,
         &color,
         &alpha,
         "Couldn't create cursor: no picture of 1 x -4 pixels\n"},
        {"no colours", 1, 1, 0, 0, nullptr, &alpha, "Couldn't create cursor: no picture of 1 x 1 pixels\n"},
        {"no alphas", 1, 1, 0, 0, &color, nullptr, "Couldn't create cursor: no picture of 1 x 1 pixels\n"},
        {"hot spot outside",
         1,
         1,
         1,
         0,
         &color,
         &alpha,
         "Couldn't create cursor: SDL_CreateColorCursor failed: "},
        {"no cursors on this video driver",
         1,
         1,
         0,
         0,
         &color,
         &alpha,
         "Couldn't create cursor: SDL_CreateColorCursor failed: Cursors are not currently supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os->debugLines.clear();
        EXPECT_EQ(input->CreateCursor(c.width, c.height, c.hotSpotX, c.hotSpotY, c.colors, c.alphas), 0);
        ASSERT_EQ(os->debugLines.size(), 1u);
        EXPECT_EQ(os->debugLines[0].rfind(c.message, 0), 0u) << os->debugLines[0];
    }
}

TEST_F(PlatformSDLInputReportTest, CursorThatWasNeverMadeHides)
{
    const int indexes[] = {1, 0, -1};
    for (int index : indexes) {
        SCOPED_TRACE(index);
        SDL_ShowCursor(SDL_ENABLE);
        listener.shown.clear();
        input->SetCursor(index);
        EXPECT_EQ(listener.shown, std::vector<SDL_Cursor*>{nullptr});
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    }
}

TEST_F(PlatformSDLInputReportTest, PositionWithoutAWindowIsTheOriginWithAMessage)
{
    Platform_Input_MouseDevice* mouse = input->GetMouseDevice();
    ASSERT_NE(mouse, nullptr);
    float x = 5;
    float y = 5;
    mouse->GetPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(os->debugLines, std::vector<std::string>{"Couldn't get mouse cursor\n"});
}

} // namespace
