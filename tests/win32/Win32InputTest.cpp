#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "platform/win32/Platform_Win32_Input.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "tests/support/RecordingOS.h"

namespace {

// Keeps the data of every "SetCursor" sent.
class CursorListener : public PlatformEventListener {
public:
    std::vector<HCURSOR> shown;

    void OnEvent(const char* eventName, void* eventData) override
    {
        if (std::string(eventName) == "SetCursor")
            shown.push_back(static_cast<HCURSOR>(eventData));
    }
};

// The pixels of a bitmap as 0x00RRGGBB, top row first.
std::vector<uint32_t> Pixels(HBITMAP bitmap, int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// The real OS and input services, the window hidden.
class Win32InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new Platform_Win32_OS(GetModuleHandleA(nullptr), nullptr);
        Platform::SetPlatform_OS(os);
        input = new Platform_Win32_Input(os);
        Platform::SetPlatform_Input(input);
        Platform::RegisterEventListener(&cursors);
    }

    void TearDown() override
    {
        Platform::UnregisterEventListener(&cursors);
        Platform::Shutdown();
    }

    void Send(UINT message, WPARAM wParam) { SendMessageA(os->GetWindowHandle(), message, wParam, 0); }

    Platform_Win32_OS* os = nullptr;
    Platform_Win32_Input* input = nullptr;
    CursorListener cursors;
};

// Alpha below 128 is transparent: white in the mask, black in the colour;
// an opaque pixel is black in the mask and its colour expanded by shifts.
TEST_F(Win32InputTest, CursorsAreMadeOfAMaskAndAColourBitmap)
{
    const uint16_t colors[] = {0xFFFF, 0xF800, 0x07E0, 0x001F};
    const uint8_t alphas[] = {255, 128, 127, 0};
    ASSERT_EQ(input->CreateCursor(2, 2, 1, 0, colors, alphas), 1);
    input->SetCursor(1);
    ASSERT_EQ(cursors.shown.size(), 1u);
    HCURSOR cursor = cursors.shown[0];
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(GetCursor(), cursor);

    ICONINFO shape = {};
    ASSERT_TRUE(GetIconInfo(cursor, &shape));
    EXPECT_FALSE(shape.fIcon);
    EXPECT_EQ(shape.xHotspot, 1u);
    EXPECT_EQ(shape.yHotspot, 0u);
    EXPECT_EQ(Pixels(shape.hbmMask, 2, 2), (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(Pixels(shape.hbmColor, 2, 2), (std::vector<uint32_t>{0xF8FCF8, 0xF80000, 0, 0}));
    DeleteObject(shape.hbmMask);
    DeleteObject(shape.hbmColor);

    // The OS service keeps the shape for its window.
    SetCursor(nullptr);
    SendMessageA(os->GetWindowHandle(), WM_SETCURSOR, WPARAM(os->GetWindowHandle()), HTCLIENT);
    EXPECT_EQ(GetCursor(), cursor);
}

TEST_F(Win32InputTest, ShowingAndHidingCursorsIsAnnounced)
{
    const uint16_t color = 0xFFFF;
    const uint8_t alpha = 255;
    ASSERT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), 1);
    ASSERT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), 2);
    for (int index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        cursors.shown.clear();
        input->SetCursor(index);
        EXPECT_EQ(cursors.shown, std::vector<HCURSOR>{nullptr});
        EXPECT_EQ(GetCursor(), nullptr);
    }
    cursors.shown.clear();
    input->SetDefaultCursor();
    EXPECT_EQ(cursors.shown, std::vector<HCURSOR>{LoadCursor(nullptr, IDC_ARROW)});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(Win32InputTest, AtMost256Cursors)
{
    const uint16_t color = 0x07E0;
    const uint8_t alpha = 255;
    for (int i = 1; i <= 256; ++i)
        ASSERT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), i);
    EXPECT_EQ(input->CreateCursor(1, 1, 0, 0, &color, &alpha), 0);
}

// Characters typed while active reach the keyboard through the window's
// messages, once the keyboard exists, and are released with their key.
TEST_F(Win32InputTest, TypedCharactersComeFromTheWindowsMessages)
{
    Send(WM_ACTIVATEAPP, TRUE);
    Send(WM_KEYDOWN, 'Q');
    Send(WM_CHAR, 'q');
    Platform_Input_KeyboardDevice* keyboard = input->GetKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(input->GetKeyboardDevice(), keyboard) << "made once";
    EXPECT_EQ(keyboard->GetCharacterCount(), 0) << "typed before the keyboard existed";

    Send(WM_KEYDOWN, 'A');
    Send(WM_CHAR, 'a');
    Send(WM_KEYDOWN, 'B');
    Send(WM_CHAR, 'b');
    ASSERT_EQ(keyboard->GetCharacterCount(), 2);
    EXPECT_EQ(keyboard->GetCharacter(0), 'a');
    EXPECT_EQ(keyboard->GetCharacter(1), 'b');
    keyboard->ClearCharacters();
    EXPECT_EQ(keyboard->GetCharacterCount(), 0);
    EXPECT_TRUE(keyboard->IsCharDown('a'));
    Send(WM_KEYUP, 'A');
    EXPECT_FALSE(keyboard->IsCharDown('a'));
    EXPECT_TRUE(keyboard->IsCharDown('b'));
}

// The cursor in client coordinates, outside the client area too.
TEST_F(Win32InputTest, MousePositionIsInClientCoordinates)
{
    os->PlaceWindow(200, 150, 626, 596);
    POINT origin = {0, 0};
    ClientToScreen(os->GetWindowHandle(), &origin);
    Platform_Input_MouseDevice* mouse = input->GetMouseDevice();
    ASSERT_NE(mouse, nullptr);
    const struct {
        int x;
        int y;
    } cases[] = {{10, 20}, {0, 0}, {-5, -7}, {700, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ASSERT_TRUE(SetCursorPos(origin.x + c.x, origin.y + c.y));
        float x = 0;
        float y = 0;
        mouse->GetPosition(&x, &y);
        EXPECT_EQ(x, float(c.x));
        EXPECT_EQ(y, float(c.y));
    }
}

// Without focus every key and button reads as up.
TEST(Win32InputWithoutFocus, KeysAndButtonsReadAsUp)
{
    auto* os = new RecordingOS;
    os->focus = false;
    Platform::SetPlatform_OS(os);
    Platform_Win32_Input input(nullptr);
    for (int key : {1, 2, 88, 27})
        EXPECT_FALSE(input.GetKeyboardDevice()->IsKeyDown(key)) << key;
    EXPECT_FALSE(input.GetMouseDevice()->IsLeftButtonDown());
    EXPECT_FALSE(input.GetMouseDevice()->IsRightButtonDown());
    Platform::Shutdown();
}

TEST(Win32InputWithoutFocus, ShapeThatCannotBeMadeAnswersZeroWithAMessage)
{
    auto* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    Platform_Win32_Input input(nullptr);
    const uint8_t alpha = 255;
    EXPECT_EQ(input.CreateCursor(1, 1, 0, 0, nullptr, &alpha), 0);
    EXPECT_EQ(os->debugLines,
              std::vector<std::string>{"Couldn't create cursor: no picture of 1 x 1 pixels\n"});
    Platform::Shutdown();
}

} // namespace
