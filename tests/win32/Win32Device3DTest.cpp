// The Windows 3-D device drawing through Wine's Direct3D 9 (OpenGL on
// Mesa underneath) into a real window, read back from the X server with
// ImageMagick's import: the same table of checks as the OpenGL device's.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/win32/Platform_Win32_3D.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "tests/support/Device3DChecks.h"
#include "tests/support/HostShell.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace Device3DChecks;

class Win32Device3DTest : public ::testing::Test,
                          public Harness,
                          public ::testing::WithParamInterface<Check> {
protected:
    void SetUp() override
    {
        if (HostShell::Run("command -v xdotool && command -v import >/dev/null") != 0)
            GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
        os = new Platform_Win32_OS(GetModuleHandleA(nullptr), "-window");
        Platform::SetPlatform_OS(os);
        title = "Wooplume 3-D " + std::to_string(GetCurrentProcessId());
        os->SetWindowTitle(title.c_str());
    }

    void TearDown() override
    {
        device.reset();
        Platform::Shutdown();
    }

    Platform_3D& Device() override { return *device; }

    // The client area as the X server shows it. Wine draws Direct3D's
    // frames into a window of its own inside the client area, which a
    // capture of the client area's window leaves out in full screen: the
    // whole screen is read and the client area cut out of it.
    Frame Capture() override
    {
        // Wine puts a frame on the display while the program pumps its
        // messages, a while after it was presented (longer just after the
        // device was made again): the picture is read until it holds still.
        Frame last;
        for (int attempt = 0; attempt < 20; ++attempt) {
            Pump(200);
            Frame frame = CaptureOnce();
            bool black = std::all_of(
                frame.pixels.begin(), frame.pixels.end(), [](uint32_t pixel) { return pixel == 0; });
            if (!black && frame.width == last.width && frame.height == last.height &&
                frame.pixels == last.pixels)
                return frame;
            last = std::move(frame);
        }
        return last;
    }

    Frame CaptureOnce()
    {
        Frame frame;
        Geometry at = XGeometry();
        std::pair<int, int> screen = DesktopSize();
        const std::string path = HostShell::Path(dir / "capture.rgb");
        if (HostShell::Run("timeout 30 import -window root -depth 8 rgb:'" + path + "'") != 0)
            return frame;
        std::string bytes = dir.ReadFile("capture.rgb");
        if (bytes.size() != static_cast<size_t>(screen.first) * static_cast<size_t>(screen.second) * 3 ||
            at.x < 0 || at.y < 0 || at.x + at.width > screen.first || at.y + at.height > screen.second)
            return frame;
        frame.width = at.width;
        frame.height = at.height;
        for (int y = at.y; y < at.y + at.height; ++y) {
            for (int x = at.x; x < at.x + at.width; ++x) {
                const char* rgb = &bytes[(static_cast<size_t>(y) * screen.first + x) * 3];
                frame.pixels.push_back(static_cast<uint32_t>(static_cast<uint8_t>(rgb[0])) << 16 |
                                       static_cast<uint32_t>(static_cast<uint8_t>(rgb[1])) << 8 |
                                       static_cast<uint8_t>(rgb[2]));
            }
        }
        return frame;
    }

    void WaitForSize(int width, int height) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            Pump(100);
            RECT client;
            Geometry at = XGeometry();
            if (GetClientRect(os->GetWindowHandle(), &client) && client.right == width &&
                client.bottom == height && at.width == width && at.height == height)
                return;
        }
        ADD_FAILURE() << "the window never reached " << width << " x " << height;
    }

    std::pair<int, int> DesktopSize() override
    {
        RECT desktop;
        EXPECT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
        return {desktop.right - desktop.left, desktop.bottom - desktop.top};
    }

    const std::string& XWindow()
    {
        if (xWindow.empty())
            xWindow = HostShell::Output("xdotool search --name '^" + title + "$' | head -n 1");
        return xWindow;
    }

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Where the client area lies on the X server's screen.
    Geometry XGeometry()
    {
        Geometry at;
        std::string text =
            HostShell::Output("xwininfo -id " + XWindow() +
                              " | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} "
                              "/Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'");
        std::sscanf(text.c_str(), "%d %d %d %d", &at.x, &at.y, &at.width, &at.height);
        return at;
    }

    // Runs the OS service's frame yield for a while, as the frame loop would.
    void Pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            os->OsYield();
            Sleep(5);
        }
    }

    Platform_Win32_OS* os = nullptr;
    std::unique_ptr<Platform_Win32_3D> device;
    std::string title;
    std::string xWindow;
    TempDirectory dir;
};

TEST_P(Win32Device3DTest, Passes)
{
    device = std::make_unique<Platform_Win32_3D>(os, kWidth, kHeight);
    // Wine's Direct3D needs OpenGL on the display.
    ASSERT_EQ(device->GetTechnologyIndex(), 0) << "Direct3D 9 did not start";
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Direct3D9, Win32Device3DTest, ::testing::ValuesIn(kChecks), CheckName);

class Win32Device3DLostTest : public Win32Device3DTest {
protected:
    // Pumps until the window has the focus or has lost it, as asked.
    bool PumpUntilFocus(bool focus)
    {
        for (int i = 0; i < 100; ++i) {
            if (os->HasFocus() == focus)
                return true;
            Pump(50);
        }
        return false;
    }
};

// Another program's window taking the focus from a full-screen device loses
// it, and frames drawn meanwhile are not shown; once the program is in
// front again its next frame shows every resource and setting. (Direct3D
// then asks for the device to be made again; Wine's gives it back as it
// was, so the remaking is not seen here.)
TEST_F(Win32Device3DLostTest, DrawsAgainAfterAnotherWindowTookTheFocus)
{
    device = std::make_unique<Platform_Win32_3D>(os, kWidth, kHeight);
    ASSERT_EQ(device->GetTechnologyIndex(), 0) << "Direct3D 9 did not start";
    Cube cube = MakeCube(*device);
    Owned<Platform_3D_Texture> texture(device->CreateTexture(*QuadrantImage(kQuadrants)));
    ASSERT_TRUE(cube.vertices && cube.indices && texture);
    LightScene(*device);
    device->SetFullscreen(true);
    std::pair<int, int> desktop = DesktopSize();
    WaitForSize(desktop.first, desktop.second);
    DrawCube(*device, cube, texture.get());
    ExpectCube(*this, kQuadrants, kAmbientLevel + kLightLevel, kAmbientLevel);

    // Another program's window, brought to the front as a person does it,
    // through the window manager.
    const std::string other = "Another program " + std::to_string(GetCurrentProcessId());
    HostShell::Run("(xmessage -title '" + other + "' 'In front' >/dev/null 2>&1 &)");
    HostShell::Run("for i in $(seq 50); do xdotool search --name '^" + other +
                   "$' windowactivate && exit 0; sleep 0.1; done; exit 1");
    ASSERT_TRUE(PumpUntilFocus(false)) << "the other window did not take the focus";
    DrawCube(*device, cube, texture.get());
    HostShell::Run("pkill -f \"xmessage -title " + other + "\"");
    HostShell::Run("xdotool windowactivate " + XWindow());
    ASSERT_TRUE(PumpUntilFocus(true)) << "the window did not get the focus back";
    WaitForSize(desktop.first, desktop.second);

    DrawCube(*device, cube, texture.get());
    ExpectCube(*this, kQuadrants, kAmbientLevel + kLightLevel, kAmbientLevel);
}

} // namespace
