#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "platform/Platform.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "render/Bitmap_16bit.h"
#include "support/ScriptedInput.h"
#include "support/ScriptedScreen.h"

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = new ScriptedInput;
        Platform::SetPlatform_Input(input);
        screen = new ScriptedScreen(626, 596);
        Platform::SetPlatform_Screen(screen);
    }

    void TearDown() override { Platform::Shutdown(); }

    ScriptedInput* input = nullptr;
    ScriptedScreen* screen = nullptr;
};

TEST_F(InputManagerTest, KeyEdgesLastExactlyOneFrame)
{
    InputManager manager;
    const struct {
        bool deviceDown;
        bool down;
        bool pressed;
        bool released;
    } frames[] = {
        {false, false, false, false},
        {true, true, true, false},
        {true, true, false, false},
        {true, true, false, false},
        {false, false, false, true},
        {false, false, false, false},
        {true, true, true, false},
        {false, false, false, true},
    };
    const int keys[] = {88, 1, 254};
    for (int key : keys) {
        int frame = 0;
        for (const auto& f : frames) {
            input->keyboard.keys[key] = f.deviceDown;
            manager.Update();
            SCOPED_TRACE("key " + std::to_string(key) + " frame " + std::to_string(frame++));
            EXPECT_EQ(manager.IsKeyDown(key), f.down);
            EXPECT_EQ(manager.WasKeyPressed(key), f.pressed);
            EXPECT_EQ(manager.WasKeyReleased(key), f.released);
        }
    }
}

TEST_F(InputManagerTest, CodesOutsideTheTableAnswerFalse)
{
    for (bool& key : input->keyboard.keys)
        key = true;
    InputManager manager;
    for (bool& key : input->keyboard.keys)
        key = false;
    manager.Update(); // every key released: previous all down, current all up
    for (bool& key : input->keyboard.keys)
        key = true;
    manager.Update(); // every key pressed
    const int codes[] = {-1, 255, 256, 300, -1000};
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(manager.IsKeyDown(code));
        EXPECT_FALSE(manager.WasKeyPressed(code));
        EXPECT_FALSE(manager.WasKeyReleased(code));
    }
    EXPECT_TRUE(manager.WasKeyPressed(0));
    EXPECT_TRUE(manager.WasKeyPressed(254));
}

TEST_F(InputManagerTest, KeyHeldAtStartIsNoPressInTheFirstFrame)
{
    input->keyboard.keys[27] = true;
    input->keyboard.chars['q'] = true;
    InputManager manager;
    EXPECT_TRUE(manager.IsKeyDown(27)) << "the state is read at construction";
    manager.Update();
    EXPECT_TRUE(manager.IsKeyDown(27));
    EXPECT_FALSE(manager.WasKeyPressed(27));
    EXPECT_TRUE(manager.IsCharDown('q'));
    EXPECT_FALSE(manager.WasCharPressed('q'));
}

TEST_F(InputManagerTest, TypedCharactersAreCollectedAndTheDeviceEmptiedEachFrame)
{
    InputManager manager;
    input->keyboard.typed = "Hi";
    input->keyboard.chars['i'] = true;
    manager.Update();
    EXPECT_EQ(input->keyboard.clears, 1);
    EXPECT_TRUE(manager.IsCharDown('i'));
    EXPECT_TRUE(manager.WasCharPressed('i' + 256)) << "low 8 bits";
    EXPECT_FALSE(manager.IsCharDown('H'));

    input->keyboard.typed = "\xE9!";
    manager.Update();
    EXPECT_FALSE(manager.WasCharPressed('i'));
    ASSERT_EQ(manager.GetTypedCharacterCount(), 4);
    EXPECT_EQ(manager.GetTypedCharacter(0), 'H');
    EXPECT_EQ(manager.GetTypedCharacter(2), 0xE9);
    EXPECT_EQ(manager.GetTypedCharacter(3), '!');
    EXPECT_EQ(manager.GetTypedCharacter(4), 0);
    EXPECT_EQ(manager.GetTypedCharacter(-1), 0);
}

TEST_F(InputManagerTest, TypedCharactersKeepTheLatestOnes)
{
    InputManager manager;
    const int total = InputManager::kMaxTypedCharacters + 100;
    for (int i = 0; i < total; ++i) {
        input->keyboard.typed = std::string(1, static_cast<char>('a' + i % 26));
        manager.Update();
    }
    ASSERT_EQ(manager.GetTypedCharacterCount(), InputManager::kMaxTypedCharacters);
    EXPECT_EQ(manager.GetTypedCharacter(0), 'a' + 100 % 26);
    EXPECT_EQ(manager.GetTypedCharacter(InputManager::kMaxTypedCharacters - 1), 'a' + (total - 1) % 26);
}

// The screen's presentation area is 626 x 596; outside it the buttons count
// as released, and the position is mapped into the picture either way.
TEST_F(InputManagerTest, ButtonsReadAsUpOutsideThePresentationArea)
{
    screen->offsetX = 13;
    screen->offsetY = 7;
    screen->scale = 0.5f;
    InputManager manager;
    EXPECT_EQ(manager.GetCursorX(), -1);
    EXPECT_EQ(manager.GetCursorY(), -1);

    const struct {
        float x;
        float y;
        bool inside;
    } cases[] = {
        {10, 10, true},
        {0, 0, true},
        {625.5f, 595.5f, true},
        {-1, 10, false},
        {-0.25f, 10, false},
        {10, -0.5f, false},
        {626, 10, false},
        {10, 596, false},
        {-3000, -3000, false},
        {5000, 20, false},
    };
    input->keyboard.keys[1] = true;
    input->keyboard.keys[2] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        input->mouse.x = c.x;
        input->mouse.y = c.y;
        manager.Update();
        EXPECT_EQ(manager.IsKeyDown(1), c.inside);
        EXPECT_EQ(manager.IsKeyDown(2), c.inside);
        EXPECT_FLOAT_EQ(manager.GetCursorX(), (c.x - 13) * 0.5f);
        EXPECT_FLOAT_EQ(manager.GetCursorY(), (c.y - 7) * 0.5f);
    }
}

TEST_F(InputManagerTest, DragOutOfTheWindowEndsWithARelease)
{
    InputManager manager;
    input->mouse.x = 100;
    input->mouse.y = 100;
    input->keyboard.keys[1] = true;
    manager.Update();
    EXPECT_TRUE(manager.WasKeyPressed(1));

    input->mouse.x = -5; // still held, now left of the window
    manager.Update();
    EXPECT_TRUE(manager.WasKeyReleased(1));
    manager.Update();
    EXPECT_FALSE(manager.WasKeyReleased(1));

    input->mouse.x = 100; // back in, still held: a new press
    manager.Update();
    EXPECT_TRUE(manager.WasKeyPressed(1));
}

TEST_F(InputManagerTest, WithoutAScreenPositionsStayInWindowPixelsAndButtonsAsRead)
{
    Platform::Shutdown();
    input = new ScriptedInput;
    Platform::SetPlatform_Input(input);
    InputManager manager;
    input->mouse.x = -40;
    input->mouse.y = 9000;
    input->keyboard.keys[1] = true;
    manager.Update();
    EXPECT_EQ(manager.GetCursorX(), -40);
    EXPECT_EQ(manager.GetCursorY(), 9000);
    EXPECT_TRUE(manager.IsKeyDown(1));
}

TEST_F(InputManagerTest, WithoutAnInputServiceNothingIsDownAndNothingFails)
{
    Platform::Shutdown();
    InputManager manager;
    manager.Update();
    EXPECT_FALSE(manager.IsKeyDown(88));
    EXPECT_EQ(manager.GetCursorX(), -1);
    EXPECT_EQ(manager.GetTypedCharacterCount(), 0);
    Bitmap_16bit shape(2, 2);
    EXPECT_FALSE(manager.AddCursor(1, &shape, 0, 0));
    manager.ShowCursor();
    manager.HideCursor();
    manager.RefreshCursor();
}

TEST_F(InputManagerTest, AddedCursorIsMadeFromTheBitmapAndSelectedById)
{
    InputManager manager;
    Bitmap_16bit shape(3, 2);
    const uint16_t colors[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i)
        shape.SetPixelColor(i % 3, i / 3, colors[i], 0);

    input->nextIndex = 7;
    EXPECT_TRUE(manager.AddCursor(42, &shape, 2, 1));
    EXPECT_EQ(input->lastColors, std::vector<uint16_t>(std::begin(colors), std::end(colors)));
    EXPECT_EQ(input->lastAlphas, std::vector<uint8_t>(6, 255)) << "an opaque bitmap";

    input->nextIndex = 0; // the service could not make it
    EXPECT_FALSE(manager.AddCursor(43, &shape, 0, 0));
    EXPECT_FALSE(manager.AddCursor(-1, &shape, 0, 0)) << "-1 stands for the system's arrow";
    EXPECT_FALSE(manager.AddCursor(44, nullptr, 0, 0));

    manager.SetCursor(43);
    manager.SetCursor(99);
    manager.SetCursor(42);
    EXPECT_EQ(input->calls, (std::vector<std::string>{"create 3x2 at 2,1", "create 3x2 at 0,0", "cursor 7"}));
}

// What RefreshCursor asks of the input service, by screen mode, hidden flag
// and selection. A hidden cursor is hidden only in full screen.
TEST_F(InputManagerTest, RefreshCursorFollowsTheScreenMode)
{
    enum Screen { None, Windowed, Fullscreen };
    const struct {
        Screen screen;
        bool hidden;
        bool selected;
        const char* call;
    } cases[] = {
        {None, false, false, "default"},
        {None, true, false, "default"},
        {None, true, true, "cursor 5"},
        {Windowed, false, false, "default"},
        {Windowed, true, true, "cursor 5"},
        {Fullscreen, false, false, "default"},
        {Fullscreen, false, true, "cursor 5"},
        {Fullscreen, true, false, "cursor 0"},
        {Fullscreen, true, true, "cursor 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + (c.hidden ? " hidden" : "") +
                     (c.selected ? " selected" : ""));
        Platform::Shutdown();
        input = new ScriptedInput;
        Platform::SetPlatform_Input(input);
        if (c.screen != None) {
            screen = new ScriptedScreen(626, 596);
            screen->fullscreen = c.screen == Fullscreen;
            Platform::SetPlatform_Screen(screen);
        }
        InputManager manager;
        Bitmap_16bit shape(1, 1);
        input->nextIndex = 5;
        ASSERT_TRUE(manager.AddCursor(3, &shape, 0, 0));
        if (c.selected)
            manager.SetCursor(3);
        if (c.hidden)
            manager.HideCursor();
        input->calls.clear();

        manager.RefreshCursor();
        EXPECT_EQ(input->calls, std::vector<std::string>{c.call});
    }
}

TEST_F(InputManagerTest, HiddenCursorComesBackWhenLeavingFullScreenAndHidesAgainInIt)
{
    screen->fullscreen = true;
    InputManager manager;
    manager.HideCursor();
    screen->fullscreen = false;
    manager.RefreshCursor();
    screen->fullscreen = true;
    manager.RefreshCursor();
    manager.ShowCursor();
    manager.RefreshCursor();
    EXPECT_EQ(input->calls,
              (std::vector<std::string>{"cursor 0", "default", "cursor 0", "default", "default"}));
}

} // namespace
