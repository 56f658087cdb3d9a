// The SDL 3-D device drawing with Mesa's OpenGL on a real X server: each
// frame is read back from the server, as a person would see it. The checks
// every device passes are in support/Device3DChecks.h.

#include "ScreenDisplayFixture.h"
#include "platform/sdl/Platform_SDL_3D.h"
#include "support/Device3DChecks.h"

namespace {

using namespace Device3DChecks;

bool IsGreen(uint32_t pixel)
{
    // Reads the pixel as 0xRRGGBB. It is green when red and blue are below 16 and green is at
    // least 240, which tolerates the rounding of 565 colour 0x07E0.
    return ((pixel >> 16) & 0xFF) < 16 && ((pixel >> 8) & 0xFF) >= 240 && (pixel & 0xFF) < 16;
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // The case's name becomes the test name, so it may hold only letters, digits and underscores.
    return info.param.name;
}

class Device3DTest : public ScreenDisplayFixture {
protected:
    void TearDown() override
    {
        // Drops the device before the fixture's teardown, because the device was built on os.
        device.reset();
        ScreenDisplayFixture::TearDown();
    }

    std::unique_ptr<Platform_SDL_3D> device;
};

// On a server with a window manager, which full screen needs.
class Device3DChecksTest : public Device3DTest, public Harness, public ::testing::WithParamInterface<Check> {
protected:
    XvfbServer::Options ServerOptions() const override
    {
        XvfbServer::Options options;
        // Full-screen checks need a window manager on the server.
        options.windowManager = true;
        return options;
    }

    Platform_3D& Device() override { return *device; }

    Frame Capture() override
    {
        XWindowCapture shown = ScreenDisplayFixture::Capture();
        Frame frame;
        frame.width = shown.width;
        frame.height = shown.height;
        frame.pixels = shown.pixels;
        return frame;
    }

    // Polls up to 100 rounds, pumping between them, until both the captured window and SDL's GL
    // drawable have the requested size. Otherwise it records a failure and returns.
    void WaitForSize(int width, int height) override
    {
        for (int i = 0; i < 100; ++i) {
            XWindowCapture shown;
            shown.Capture(os->GetWindow());
            int drawableWidth = 0, drawableHeight = 0;
            SDL_GL_GetDrawableSize(os->GetWindow(), &drawableWidth, &drawableHeight);
            if (shown.width == width && shown.height == height && drawableWidth == width &&
                drawableHeight == height)
                return;
            Pump(50);
        }
        ADD_FAILURE() << "the window never reached " << width << " x " << height;
    }

    std::pair<int, int> DesktopSize() override
    {
        SDL_Rect bounds;
        // Desktop size is taken from display 0's bounds; a failing query fails the test.
        EXPECT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        return {bounds.w, bounds.h};
    }
};

TEST_P(Device3DChecksTest, Passes)
{
    Open("-window");
    device = std::make_unique<Platform_SDL_3D>(os.get(), kWidth, kHeight);
    // Index 0 is the OpenGL technology; the shared checks run only on it.
    ASSERT_EQ(device->GetTechnologyIndex(), 0);
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(OpenGL, Device3DChecksTest, ::testing::ValuesIn(kChecks), CheckName);

// The 2-D screen and the 3-D device take turns in one window: each frame
// shows what the one that presented it drew. The device cannot start while
// the screen's software renderer holds the window.
struct SharingCase {
    const char* name;
    const char* commandLine;
    int screenTechnology;
    int deviceTechnology;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SharingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Device3DSharingTest : public Device3DTest, public ::testing::WithParamInterface<SharingCase> { };

TEST_P(Device3DSharingTest, TakesTurnsWithTheScreen)
{
    const SharingCase& c = GetParam();
    Open(c.commandLine);
    // A picture filled with 565 green, 0x07E0, which IsGreen recognises in the capture.
    std::vector<uint16_t> picture(size_t(kPictureWidth) * kPictureHeight, 0x07E0);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    ASSERT_EQ(screen->GetTechnologyIndex(), c.screenTechnology);
    EXPECT_TRUE(IsGreen(Capture().At(kPictureWidth / 2, kPictureHeight / 2)));

    device = std::make_unique<Platform_SDL_3D>(os.get(), kPictureWidth, kPictureHeight);
    // The device's technology depends on what the screen holds. 1 is the index the GLX-less test
    // shows for a device without OpenGL, which is why that case stops at the next line.
    ASSERT_EQ(device->GetTechnologyIndex(), c.deviceTechnology);
    if (c.deviceTechnology != 0)
        return;
    // One quad covering the whole picture at depth 0.5 in colour 0xFFFF0000, whose red reads back
    // as 0xFF0000.
    Owned<Platform_3D_VertexBuffer> quad =
        MakeQuads(*device, {{0, 0, kPictureWidth, kPictureHeight, 0.5f, 0xFFFF0000}});
    ASSERT_TRUE(quad);
    quad->Bind();
    // Two turns show that the window can pass from 3-D to 2-D and back more than once.
    for (int turn = 0; turn < 2; ++turn) {
        device->BeginFrame(kClear, 1.0f, 0);
        device->DrawTriangles(0, 6);
        device->EndFrame();
        EXPECT_EQ(Capture().At(kPictureWidth / 2, kPictureHeight / 2), 0xFF0000u) << "3-D, turn " << turn;
        screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
        EXPECT_EQ(screen->GetTechnologyIndex(), c.screenTechnology);
        EXPECT_TRUE(IsGreen(Capture().At(kPictureWidth / 2, kPictureHeight / 2))) << "2-D, turn " << turn;
    }
}

const SharingCase kSharingCases[] = {
    {"AcceleratedRenderer", "-window", 0, 0},
    {"WindowSurface", "-window -forcegdi", 2, 0},
    {"SoftwareRenderer", "-window -forceddraw", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(EachScreenTechnology, Device3DSharingTest, ::testing::ValuesIn(kSharingCases),
                         CaseName<SharingCase>);

class Device3DWithoutGlxTest : public Device3DTest {
protected:
    XvfbServer::Options ServerOptions() const override
    {
        XvfbServer::Options options;
        // A server without GLX, so SDL can make no OpenGL context.
        options.glx = false;
        return options;
    }
};

// Without OpenGL the device has no technology: it makes no resources and
// every other call does nothing, full-screen switches included.
TEST_F(Device3DWithoutGlxTest, WithoutOpenGLMakesNothingAndDrawsNothing)
{
    Open("-window");
    device = std::make_unique<Platform_SDL_3D>(os.get(), kWidth, kHeight);
    // Index 1 means no technology. None of the creators makes a resource, and the calls after them
    // must return without drawing.
    EXPECT_EQ(device->GetTechnologyIndex(), 1);
    EXPECT_EQ(device->CreateVertexBuffer(kQuadFormat, 6, false), nullptr);
    EXPECT_EQ(device->CreateIndexBuffer(6, false), nullptr);
    EXPECT_EQ(device->CreateTexture(*QuadrantImage(kQuadrants)), nullptr);
    device->SetFullscreen(true);
    device->SetFullscreen(false);
    device->SetSize(200, 100);
    device->BeginFrame(kClear, 1.0f, 0);
    device->DrawTriangles(0, 6);
    device->DrawIndexedTriangles(0, 6, 0, 6);
    device->EndFrame();
    EXPECT_EQ(device->GetTechnologyIndex(), 1);
    // SetSize still records the width, even though nothing is drawn.
    EXPECT_EQ(device->GetWidth(), 200);
}

} // namespace
