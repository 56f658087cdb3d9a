// The window the screen shows the picture in, and the choice of technology,
// on a real X server.

#include <cstdlib>

#include "ScreenDisplayFixture.h"
#include "support/XCommand.h"

namespace {

std::vector<uint16_t> Gray(int width, int height)
{
    return std::vector<uint16_t>(size_t(width) * height, 0x8410);
}

// The window's top-left corner (its frame's, under a window manager) sits
// where a 626 x 596 client area is centred on the 1280 x 1024 desktop, and
// the client area has the picture's size.
void ExpectCentred(const XWindowCapture& shown)
{
    EXPECT_EQ(shown.width, 626);
    EXPECT_EQ(shown.height, 596);
    EXPECT_EQ(shown.x - shown.frameLeft, (1280 - 626) / 2);
    EXPECT_EQ(shown.y - shown.frameTop, (1024 - 596) / 2);
}

struct StartCase {
    const char* name;
    const char* commandLine;
    int technology;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenStartTest : public ScreenDisplayFixture, public ::testing::WithParamInterface<StartCase> { };

// The client area has the picture's size and is centred on the 1280 x 1024
// desktop, whichever technology shows it.
TEST_P(ScreenStartTest, StartsAtItsTechnologyInACentredClientArea)
{
    Open(GetParam().commandLine);
    std::vector<uint16_t> picture = Gray(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    Pump(100);

    EXPECT_EQ(screen->GetTechnologyIndex(), GetParam().technology);
    EXPECT_EQ(LinesStartingWith("Method failed"), "");
    EXPECT_TRUE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_SHOWN);
    ExpectCentred(Capture());
}

const StartCase kStartCases[] = {
    {"Default", "-window", 0},
    {"ForceDDraw", "-window -forceddraw", 1},
    {"ForceGDI", "-window -forcegdi", 2},
    {"ForceDDrawWins", "-window -forcegdi -forceddraw", 1},
    {"AnyCaseAndSpacing", "  -WINDOW   -ForceGDI ", 2},
};

std::string StartName(const ::testing::TestParamInfo<StartCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Options, ScreenStartTest, ::testing::ValuesIn(kStartCases), StartName);

class ScreenStartWithWindowManagerTest : public ScreenWithWindowManagerFixture,
                                         public ::testing::WithParamInterface<StartCase> { };

TEST_P(ScreenStartWithWindowManagerTest, StartsInACentredClientAreaUnderAWindowManager)
{
    Open(GetParam().commandLine);
    std::vector<uint16_t> picture = Gray(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    Pump(300);

    EXPECT_EQ(screen->GetTechnologyIndex(), GetParam().technology);
    ExpectCentred(Capture());
}

INSTANTIATE_TEST_SUITE_P(Options, ScreenStartWithWindowManagerTest, ::testing::ValuesIn(kStartCases),
                         StartName);

} // namespace

namespace {

// A picture of distinct colours, so that a misplaced pixel shows.
std::vector<uint16_t> Numbered(int width, int height)
{
    std::vector<uint16_t> picture(size_t(width) * height);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 40503u);
    return picture;
}

// What the surface technology shows for a pixel: each channel widened.
uint32_t Widened(uint16_t pixel)
{
    unsigned r = pixel >> 11, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

class ScreenWindowManagerTest : public ScreenWithWindowManagerFixture {
protected:
    void PumpUntil(int width, int height)
    {
        for (int i = 0; i < 40; ++i) {
            XWindowCapture shown;
            shown.Capture(os->GetWindow());
            if (shown.width == width && shown.height == height)
                break;
            Pump(50);
        }
        Pump(100);
    }

    void WaitForFocus()
    {
        for (int i = 0; i < 40 && !os->HasFocus(); ++i)
            Pump(50);
        ASSERT_TRUE(os->HasFocus()) << "the window manager gave the window no focus";
    }

    // The lines written from the mark on that start with prefix, and their count.
    std::string LinesSince(size_t mark, const std::string& prefix) const
    {
        std::string found;
        for (size_t i = mark; i < recorder->debugLines.size(); ++i) {
            if (recorder->debugLines[i].compare(0, prefix.size(), prefix) == 0)
                found += recorder->debugLines[i];
        }
        return found;
    }
    int CountSince(size_t mark, const std::string& prefix) const
    {
        int count = 0;
        for (size_t i = mark; i < recorder->debugLines.size(); ++i)
            count += recorder->debugLines[i].compare(0, prefix.size(), prefix) == 0;
        return count;
    }
};

// The user drags the window larger: the screen takes the new client area and
// rebuilds the technology for it, so the picture is enlarged and centred in it.
TEST_F(ScreenWindowManagerTest, ResizingTheWindowRebuildsTheTechnologyForTheNewArea)
{
    Open("-window -forcegdi");
    screen->SetInterpolationMode(false);
    std::vector<uint16_t> picture = Numbered(150, 100);
    screen->Present(picture.data(), 150, 100, 0xFFFF, 0x0000);
    WaitForFocus();

    std::string resize =
        "xdotool windowsize " + std::to_string(XWindowCapture::XWindowOf(os->GetWindow())) + " 800 700";
    ASSERT_EQ(std::system(resize.c_str()), 0);
    PumpUntil(800, 700);

    EXPECT_TRUE(Wrote("OnWmSize(800,700) fullscreen_=0\n")) << LinesStartingWith("OnWmSize");
    EXPECT_EQ(screen->GetWidth(), 800);
    EXPECT_EQ(screen->GetHeight(), 700);
    screen->Present(picture.data(), 150, 100, 0xFFFF, 0x0000);
    XWindowCapture shown = Capture();
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 700);
    // Scale 5: 750 x 500 from (25, 100).
    EXPECT_EQ(shown.At(24, 100), 0u);
    EXPECT_EQ(shown.At(25, 100), Widened(picture[0]));
    EXPECT_EQ(shown.At(29, 104), Widened(picture[0]));
    EXPECT_EQ(shown.At(30, 100), Widened(picture[1]));
    EXPECT_EQ(shown.At(774, 599), Widened(picture.back()));
    EXPECT_EQ(shown.At(775, 599), 0u);
    EXPECT_EQ(shown.At(774, 600), 0u);
}

struct FullscreenCase {
    const char* name;
    const char* commandLine;
    int technology;
};

void PrintTo(const FullscreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenFullscreenTest : public ScreenWindowManagerTest,
                             public ::testing::WithParamInterface<FullscreenCase> { };

// Full screen is the desktop-sized window: the picture sits unscaled in its
// middle; size events of the switch are not taken for the user's. Back in a
// window, the client area is 626 x 596 and centred again.
TEST_P(ScreenFullscreenTest, SwitchesToFullScreenAndBack)
{
    const FullscreenCase& c = GetParam();
    Open(c.commandLine);
    screen->SetInterpolationMode(false);
    std::vector<uint16_t> picture(size_t(kPictureWidth) * kPictureHeight, 0xFFFF);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    WaitForFocus();

    screen->SetFullscreen(true);
    EXPECT_EQ(screen->GetWidth(), 1280);
    EXPECT_EQ(screen->GetHeight(), 1024);
    PumpUntil(1280, 1024);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    EXPECT_EQ(screen->GetTechnologyIndex(), c.technology);
    XWindowCapture full = Capture();
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(full.height, 1024);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    // The picture covers (327, 214) to (952, 809).
    EXPECT_NE(full.At(327, 214), 0u);
    EXPECT_NE(full.At(952, 809), 0u);
    for (auto [x, y] : {std::pair{326, 214}, {327, 213}, {953, 809}, {952, 810}, {0, 0}, {1279, 1023}})
        EXPECT_EQ(full.At(x, y), 0u) << x << "," << y;
    EXPECT_EQ(LinesStartingWith("OnWmSize(1280,1024)"), "OnWmSize(1280,1024) - DISABLED\n");

    screen->SetFullscreen(false);
    PumpUntil(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    EXPECT_EQ(screen->GetTechnologyIndex(), c.technology);
    XWindowCapture windowed = Capture();
    ExpectCentred(windowed);
    EXPECT_EQ(windowed.At(0, 0), windowed.At(625, 595));
    EXPECT_NE(windowed.At(0, 0), 0u);
}

const FullscreenCase kFullscreenCases[] = {
    {"Renderer", "-window", 0},
    {"Software", "-window -forceddraw", 1},
    {"Surface", "-window -forcegdi", 2},
};

std::string FullscreenName(const ::testing::TestParamInfo<FullscreenCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EachTechnology, ScreenFullscreenTest, ::testing::ValuesIn(kFullscreenCases),
                         FullscreenName);

// What the user does to the window reaches the screen as the Windows window
// procedure would deliver it: one size event per real change, the program's
// own changes (leaving full screen) ignored, and a restore that swallows the
// size event that comes with it and no later one.
TEST_P(ScreenFullscreenTest, WindowEventsReachTheScreenAsOnWindows)
{
    const FullscreenCase& c = GetParam();
    Open(c.commandLine);
    std::vector<uint16_t> picture(size_t(kPictureWidth) * kPictureHeight, 0xFFFF);
    auto present = [&] { screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000); };
    present();
    ASSERT_NO_FATAL_FAILURE(WaitForFocus());
    const std::string window = std::to_string(XWindowCapture::XWindowOf(os->GetWindow()));
    size_t mark = 0;
    // The size events and the renderer's builds written since the mark.
    auto sizeEvents = [&] { return LinesSince(mark, "OnWmSize"); };
    auto builds = [&] { return CountSince(mark, "Creating Platform_SDL_Screen_Renderer"); };

    screen->SetFullscreen(true);
    PumpUntil(1280, 1024);
    present();
    mark = recorder->debugLines.size();
    screen->SetFullscreen(false);
    PumpUntil(kPictureWidth, kPictureHeight);
    present();
    EXPECT_EQ(sizeEvents(), "OnWmSize(626,596) - DISABLED\n") << "leaving full screen";
    EXPECT_EQ(builds(), c.technology == 0 ? 1 : 0);

    mark = recorder->debugLines.size();
    ASSERT_EQ(XCommand::Run({"xdotool", "windowminimize", window}), 0);
    for (int i = 0; i < 40 && os->HasFocus(); ++i)
        Pump(50);
    ASSERT_FALSE(os->HasFocus()) << "the window was not minimised";
    ASSERT_EQ(XCommand::Run({"xdotool", "windowactivate", window}), 0);
    ASSERT_NO_FATAL_FAILURE(WaitForFocus());
    Pump(200);
    present();
    EXPECT_EQ(sizeEvents(), "OnWmSize(626,596) - DISABLED\n") << "minimised and restored";
    EXPECT_EQ(builds(), 0);

    mark = recorder->debugLines.size();
    ASSERT_EQ(XCommand::Run({"xdotool", "windowsize", window, "800", "700"}), 0);
    PumpUntil(800, 700);
    present();
    EXPECT_EQ(sizeEvents(), "OnWmSize(800,700) fullscreen_=0\n") << "resized after the restore";
    EXPECT_EQ(screen->GetWidth(), 800);
    EXPECT_EQ(builds(), c.technology == 0 ? 1 : 0);

    mark = recorder->debugLines.size();
    ASSERT_EQ(XCommand::Run({"wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"}), 0);
    for (int i = 0; i < 40 && screen->GetWidth() != 1280; ++i)
        Pump(50);
    Pump(300);
    present();
    XWindowCapture maximised = Capture();
    EXPECT_EQ(maximised.width, 1280);
    EXPECT_EQ(sizeEvents(),
              "OnWmSize(" + std::to_string(maximised.width) + "," + std::to_string(maximised.height) +
                  ") fullscreen_=0\n")
        << "maximised";
    EXPECT_EQ(screen->GetHeight(), maximised.height);
    EXPECT_EQ(builds(), c.technology == 0 ? 1 : 0);
}

} // namespace
