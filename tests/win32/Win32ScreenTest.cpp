#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScreenPlacement.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "platform/win32/Platform_Win32_Screen.h"
#include "platform/win32/Platform_Win32_Screen_D3D9.h"
#include "platform/win32/Platform_Win32_Screen_DDraw.h"
#include "platform/win32/Platform_Win32_Screen_GDI.h"
#include "render/Rgb565.h"
#include "tests/support/HostShell.h"
#include "tests/support/TempDirectory.h"

namespace {

using Pixels = std::vector<uint16_t>;

constexpr int kWidth = 626;
constexpr int kHeight = 596;

// Every channel value shows up somewhere, and neighbours differ.
Pixels Pattern(int width, int height)
{
    Pixels pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                Pack565((x * 7 + y) & 31, (x + y * 3) & 63, (x * 5 + y * 11) & 31);
    }
    return pixels;
}

// What an area shows of a picture placed by whole numbers, modulated, with
// the background around it.
Pixels Expected(int areaWidth, int areaHeight, const Pixels& picture, int width, int height,
                uint16_t modulate, uint16_t background)
{
    ScreenPlacement placement = ScreenPlacement::Integer(areaWidth, areaHeight, width, height);
    int scale = static_cast<int>(placement.scale);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    Pixels area(static_cast<size_t>(areaWidth) * static_cast<size_t>(areaHeight), background);
    for (int y = top; y < top + height * scale && y < areaHeight; ++y) {
        for (int x = left; x < left + width * scale && x < areaWidth; ++x) {
            uint16_t pixel = picture[static_cast<size_t>((y - top) / scale) * width + (x - left) / scale];
            area[static_cast<size_t>(y) * areaWidth + x] =
                modulate == 0xFFFF ? pixel : Modulate565(pixel, modulate);
        }
    }
    return area;
}

// The game's window on Wine's display, placed as the screen service places
// it; what it shows is read back from the X server with ImageMagick's import
// and compared in RGB565, which every path shows exactly.
class Win32ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (HostShell::Run("command -v xdotool && command -v import >/dev/null") != 0)
            GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
        os = new Platform_Win32_OS(GetModuleHandleA(nullptr), "-window");
        Platform::SetPlatform_OS(os);
        window = os->GetWindowHandle();
        title = "Wooplume screen " + std::to_string(GetCurrentProcessId());
        os->SetWindowTitle(title.c_str());
    }

    void TearDown() override { Platform::Shutdown(); }

    // Centred with a 626 x 596 client area, shown and active.
    void ShowWindowPlaced()
    {
        RECT desktop;
        ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
        os->PlaceWindow((desktop.right - kWidth) / 2, (desktop.bottom - kHeight) / 2, kWidth, kHeight);
        ShowWindow(window, SW_SHOW);
        FindXWindow();
    }

    void FindXWindow()
    {
        ASSERT_TRUE(YieldUntil([&] { return os->HasFocus(); })) << "the window was not given the focus";
        xWindow = HostShell::Output("xdotool search --name '^" + title + "$' | head -n 1");
        ASSERT_FALSE(xWindow.empty());
    }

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

    // The window's client area as the X server shows it, in RGB565; empty
    // when it is not width x height. This thread pumps no messages while
    // import reads, so a capture that stalls is cut short rather than
    // holding the display for good.
    Pixels Capture(int width, int height)
    {
        const std::string path = HostShell::Path(dir / "capture.rgb");
        if (HostShell::Run("timeout 30 import -window " + xWindow + " -depth 8 rgb:'" + path + "'") != 0)
            return Pixels();
        std::string bytes = dir.ReadFile("capture.rgb");
        if (bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
            return Pixels();
        Pixels pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = Pack565(static_cast<uint8_t>(bytes[i * 3]) >> 3,
                                static_cast<uint8_t>(bytes[i * 3 + 1]) >> 2,
                                static_cast<uint8_t>(bytes[i * 3 + 2]) >> 3);
        return pixels;
    }

    // The first differing pixel, or "" when the two are the same.
    static std::string FirstDifference(const Pixels& shown, const Pixels& expected, int width)
    {
        if (shown.size() != expected.size())
            return "captured " + std::to_string(shown.size()) + " pixels, expected " +
                std::to_string(expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != expected[i])
                return "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ") is " +
                    std::to_string(shown[i]) + ", expected " + std::to_string(expected[i]);
        }
        return std::string();
    }

    Platform_Win32_OS* os = nullptr;
    HWND window = nullptr;
    std::string title;
    std::string xWindow;
    TempDirectory dir;
};

struct TechnologyCase {
    const char* name;
    int technology;
    bool interpolate;
    int width, height;
    uint16_t modulate;
    uint16_t background;
};

// Pictures the size of the window, and smaller ones enlarged by whole
// numbers and centred over the background (GDI's stays black). Direct3D
// multiplies by the modulate colour in floating point, which is not
// exact in RGB565, so its cases leave the colours alone.
const TechnologyCase kTechnologyCases[] = {
    {"GdiOneToOne", 2, true, kWidth, kHeight, 0xFFFF, 0x0000},
    {"GdiHalvedByModulation", 2, true, kWidth, kHeight, 0x8410, 0x0000},
    {"GdiEnlargedTwiceAndCentred", 2, true, 300, 200, 0xFFFF, 0x001F},
    {"GdiOddWidthCentred", 2, true, 301, 201, 0x8410, 0x0000},
    {"DDrawSmoothOneToOne", 1, true, kWidth, kHeight, 0x8410, 0x0000},
    {"DDrawEnlargedTwiceOverTheBackground", 1, false, 300, 200, 0xFFFF, 0x001F},
    {"D3D9SmoothOneToOne", 0, true, kWidth, kHeight, 0xFFFF, 0x0000},
    {"D3D9EnlargedTwiceOverTheBackground", 0, false, 300, 200, 0xFFFF, 0x07E0},
};

// One window for all the cases: each process under Wine costs seconds.
TEST_F(Win32ScreenTest, EachTechnologyShowsTheBackBuffer)
{
    ShowWindowPlaced();
    for (const TechnologyCase& c : kTechnologyCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Platform_Win32_Screen_Technology> technology;
        if (c.technology == 0)
            technology =
                std::make_unique<Platform_Win32_Screen_D3D9>(window, false, kWidth, kHeight, c.interpolate);
        else if (c.technology == 1)
            technology = std::make_unique<Platform_Win32_Screen_DDraw>(window, false, kWidth, kHeight);
        else
            technology = std::make_unique<Platform_Win32_Screen_GDI>(window, false, kWidth, kHeight);
        technology->SetInterpolationMode(c.interpolate);
        if (!technology->Setup()) {
            // Direct3D 9 needs OpenGL under Wine.
            EXPECT_EQ(c.technology, 0) << "did not start";
            continue;
        }
        const Pixels picture = Pattern(c.width, c.height);
        // Direct3D shows the picture of the frame before, from the third
        // frame on; the window's own painting comes first, as in the game.
        for (int frame = 0; frame < 8; ++frame) {
            os->OsYield();
            ASSERT_TRUE(technology->Present(picture.data(), c.width, c.height, c.modulate, c.background));
        }
        const uint16_t shownBackground = c.technology == 2 ? 0x0000 : c.background;
        EXPECT_EQ(FirstDifference(
                      Capture(kWidth, kHeight),
                      Expected(kWidth, kHeight, picture, c.width, c.height, c.modulate, shownBackground),
                      kWidth),
                  "");
    }
}

// Under Wine the chain starts at DirectDraw, whatever the options say.
TEST_F(Win32ScreenTest, UnderWineDirectDrawStartsEvenWithForceGdi)
{
    Platform::Shutdown();
    os = new Platform_Win32_OS(GetModuleHandleA(nullptr), "-window -forcegdi");
    Platform::SetPlatform_OS(os);
    auto* screen = new Platform_Win32_Screen(os, kWidth, kHeight);
    Platform::SetPlatform_Screen(screen);
    EXPECT_EQ(screen->GetTechnologyIndex(), 3);
    const Pixels picture = Pattern(kWidth, kHeight);
    Pixels frame = picture;
    screen->Present(frame.data(), kWidth, kHeight, 0xFFFF, 0x0000);
    EXPECT_EQ(screen->GetTechnologyIndex(), 1);
    RECT client;
    ASSERT_TRUE(GetClientRect(os->GetWindowHandle(), &client));
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);
    EXPECT_TRUE(IsWindowVisible(os->GetWindowHandle()));
}

// Dragged larger, the window's technology is rebuilt for the new client
// area and the picture, enlarged by whole numbers, stays centred in it.
TEST_F(Win32ScreenTest, AResizedWindowKeepsThePictureCentred)
{
    auto* screen = new Platform_Win32_Screen(os, kWidth, kHeight);
    Platform::SetPlatform_Screen(screen);
    screen->SetInterpolationMode(false);
    const int width = 300;
    const int height = 200;
    const uint16_t background = 0xF800;
    const Pixels picture = Pattern(width, height);
    Pixels frame = picture;
    screen->Present(frame.data(), width, height, 0xFFFF, background);
    ASSERT_EQ(screen->GetTechnologyIndex(), 1);
    FindXWindow();

    const int newWidth = 700;
    const int newHeight = 650;
    ASSERT_EQ(HostShell::Run("xdotool windowsize " + xWindow + " " + std::to_string(newWidth) + " " +
                             std::to_string(newHeight)),
              0);
    ASSERT_TRUE(YieldUntil([&] {
        return screen->GetWidth() == newWidth && screen->GetHeight() == newHeight;
    })) << "the screen was told no new size: "
        << screen->GetWidth() << " x " << screen->GetHeight();
    EXPECT_EQ(screen->GetTechnologyIndex(), 1);
    for (int i = 0; i < 2; ++i) {
        frame = picture;
        screen->Present(frame.data(), width, height, 0xFFFF, background);
    }
    EXPECT_EQ(FirstDifference(Capture(newWidth, newHeight),
                              Expected(newWidth, newHeight, picture, width, height, 0xFFFF, background),
                              newWidth),
              "");
    // A click lands on the picture's pixel under it.
    float x = 50 + 2 * 10;
    float y = 125 + 2 * 20;
    screen->TransformCursorCoordinates(&x, &y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
}

} // namespace
