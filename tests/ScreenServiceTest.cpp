// The screen service's own rules, on SDL's dummy video driver: the options,
// the size-event guard, the cursor mapping through the technology, the
// frames-per-second counter and pacing. What reaches a real display is
// checked against an X server in display/.

#include <gtest/gtest.h>

#include <ostream>

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Time.h"
#include "platform/ScreenDebugFont.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen.h"
#include "support/RecordingOS.h"

namespace {

// A clock the test moves by hand.
class ManualTime : public Platform_Time {
public:
    float now = 0.0f;
    float GetTime() override { return now; }
    DateTime GetDateTime(bool) override { return DateTime(); }
};

class ScreenServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder = new RecordingOS;
        Platform::SetPlatform_OS(recorder);
    }

    void TearDown() override
    {
        screen.reset();
        os.reset();
        Platform::Shutdown();
    }

    void Open(const char* commandLine)
    {
        os = std::make_unique<Platform_SDL_OS>(commandLine);
        ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
        screen = std::make_unique<Platform_SDL_Screen>(os.get(), 626, 596);
    }

    void Present(int width = 626, int height = 596)
    {
        picture.assign(size_t(width) * height, 0x1234);
        screen->Present(picture.data(), width, height, 0xFFFF, 0x0000);
    }

    void Send(const std::string& event, int width = 0, int height = 0)
    {
        PlatformEvent_Size size = {width, height};
        screen->OnEvent(event.c_str(), event == "OnWmSize" ? &size : nullptr);
    }

    const std::string& LastLine() const { return recorder->debugLines.back(); }

    RecordingOS* recorder = nullptr;
    std::unique_ptr<Platform_SDL_OS> os;
    std::unique_ptr<Platform_SDL_Screen> screen;
    std::vector<uint16_t> picture;
};

TEST_F(ScreenServiceTest, ShowsTheWindowAtTheFirstPresentOnly)
{
    Open("-window");
    EXPECT_FALSE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(screen->GetTechnologyIndex(), 3);
    Present();
    EXPECT_TRUE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_SHOWN);
    int width = 0, height = 0;
    SDL_GetWindowSize(os->GetWindow(), &width, &height);
    EXPECT_EQ(width, 626);
    EXPECT_EQ(height, 596);
}

// The dummy driver has no OpenGL: the renderer fails and says which call.
TEST_F(ScreenServiceTest, FallsBackWithTheMessageWhenTheRendererCannotStart)
{
    Open("-window");
    Present();
    EXPECT_EQ(screen->GetTechnologyIndex(), 1);
    std::vector<std::string> expected = {
        "SetWindowSize\n",
        "Creating Platform_SDL_Screen_Renderer...\n\tfullscreen:0\n\tscreenWidth:626\n\tscreenHeight:596\n\t"
        "interpolationMode:1\n",
    };
    ASSERT_GE(recorder->debugLines.size(), 6u);
    EXPECT_EQ(recorder->debugLines[0], expected[0]);
    EXPECT_EQ(recorder->debugLines[1], expected[1]);
    EXPECT_EQ(recorder->debugLines[2].rfind("SDL_CreateRenderer failed: ", 0), 0u) << recorder->debugLines[2];
    EXPECT_EQ(recorder->debugLines[3], "Method failed for technology 0, falling back on technology 1\n");
    EXPECT_EQ(recorder->debugLines[4], "Destroying Platform_SDL_Screen_Renderer...\n");
    EXPECT_EQ(recorder->debugLines[5], "... Platform_SDL_Screen_Renderer destroyed\n");
}

// Full screen chosen before the first picture is only recorded; the area is
// then the desktop's.
TEST_F(ScreenServiceTest, FullScreenIsTheDefaultAndOnlyRecordedBeforeTheFirstPicture)
{
    Open("-forcegdi");
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_TRUE(screen->GetFullscreen());
    EXPECT_EQ(screen->GetWidth(), desktop.w);
    EXPECT_EQ(screen->GetHeight(), desktop.h);
    screen->SetFullscreen(false);
    screen->SetFullscreen(true);
    EXPECT_TRUE(recorder->debugLines.empty());
    EXPECT_EQ(screen->GetTechnologyIndex(), 3);
    Present();
    EXPECT_EQ(screen->GetTechnologyIndex(), 2);
    EXPECT_TRUE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(ScreenServiceTest, APictureWithoutPixelsShowsNothing)
{
    Open("-window -forcegdi -showfps");
    Platform::SetPlatform_Time(new ManualTime);
    screen->Present(nullptr, 626, 596, 0xFFFF, 0);
    std::vector<uint16_t> pixels(4, 0x1234);
    screen->Present(pixels.data(), 0, 596, 0xFFFF, 0);
    screen->Present(pixels.data(), 2, -2, 0xFFFF, 0);
    EXPECT_EQ(pixels, std::vector<uint16_t>(4, 0x1234));
    EXPECT_EQ(screen->GetTechnologyIndex(), 2);
}

struct SizeEventCase {
    const char* name;
    std::vector<std::string> before; // events, or "Fullscreen" for SetFullscreen(true)
    bool taken;
};

void PrintTo(const SizeEventCase& c, std::ostream* out)
{
    *out << c.name;
}

// Whether a size event from the window is taken as the user's: not while
// the application is inactive, in full screen, or right after a restore.
// The first activation of the window arrives as a gained focus without a
// lost one before it, and must not unbalance the guard.
const SizeEventCase kSizeEventCases[] = {
    {"Active", {}, true},
    {"FocusLost", {"OnLoseFocus"}, false},
    {"FocusLostAndRegained", {"OnLoseFocus", "OnGainFocus"}, true},
    {"FirstActivation", {"OnGainFocus"}, true},
    {"RepeatedActivation", {"OnGainFocus", "OnGainFocus", "OnLoseFocus", "onlosefocus", "ONGAINFOCUS"}, true},
    {"Restoring", {"OnRestore"}, false},
    {"Minimised", {"OnMinimize"}, true},
    {"FullScreen", {"Fullscreen"}, false},
    {"UnknownEvent", {"OnSomethingElse"}, true},
};

class ScreenSizeEventTest : public ScreenServiceTest, public ::testing::WithParamInterface<SizeEventCase> { };

TEST_P(ScreenSizeEventTest, TakesTheNewSizeOnlyFromTheUser)
{
    Open("-window -forcegdi");
    screen->SetInterpolationMode(false);
    Present(150, 100);
    for (const std::string& event : GetParam().before) {
        if (event == "Fullscreen")
            screen->SetFullscreen(true);
        else
            Send(event);
    }
    Send("OnWmSize", 800, 700);
    Present(150, 100);

    float x = 25.0f;
    float y = 100.0f;
    screen->TransformCursorCoordinates(&x, &y);
    if (GetParam().taken) {
        EXPECT_EQ(LastLine(), "OnWmSize(800,700) fullscreen_=0\n");
        EXPECT_EQ(screen->GetWidth(), 800);
        EXPECT_EQ(screen->GetHeight(), 700);
        // The technology was rebuilt for 800 x 700: scale 5 from (25, 100).
        EXPECT_FLOAT_EQ(x, 0.0f);
        EXPECT_FLOAT_EQ(y, 0.0f);
    } else {
        EXPECT_EQ(LastLine(), "OnWmSize(800,700) - DISABLED\n");
        EXPECT_NE(screen->GetWidth(), 800);
    }
    EXPECT_EQ(screen->GetTechnologyIndex(), 2);
}

std::string SizeEventName(const ::testing::TestParamInfo<SizeEventCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenSizeEventTest, ::testing::ValuesIn(kSizeEventCases), SizeEventName);

// A restore swallows exactly the next size event.
TEST_F(ScreenServiceTest, ARestoreIgnoresOnlyTheNextSizeEvent)
{
    Open("-window -forcegdi");
    Present();
    Send("OnRestore");
    Send("OnWmSize", 700, 650);
    EXPECT_EQ(LastLine(), "OnWmSize(700,650) - DISABLED\n");
    Send("OnWmSize", 700, 650);
    EXPECT_EQ(LastLine(), "OnWmSize(700,650) fullscreen_=0\n");
    EXPECT_EQ(screen->GetWidth(), 700);
}

// In full screen a lost focus drops the technology (nothing is shown) and
// the regained one brings it back.
TEST_F(ScreenServiceTest, FullScreenDropsTheTechnologyWhileInactive)
{
    Open("-forcegdi");
    Present();
    ASSERT_EQ(screen->GetTechnologyIndex(), 2);
    Send("OnLoseFocus");
    EXPECT_EQ(LastLine(), "OnLoseFocus\n");
    EXPECT_FALSE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    float x = 10.0f, y = 10.0f;
    screen->TransformCursorCoordinates(&x, &y);
    EXPECT_EQ(x, 10.0f); // no technology to map through
    Send("OnGainFocus");
    EXPECT_EQ(LastLine(), "OnGainFocus\n");
    EXPECT_EQ(screen->GetTechnologyIndex(), 2);
    EXPECT_TRUE(SDL_GetWindowFlags(os->GetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Send("OnWmSize", 700, 650);
    EXPECT_EQ(LastLine(), "OnWmSize(700,650) - DISABLED\n");
}

// Leaving full screen while inactive must not leave the screen without a
// technology once the focus is back.
TEST_F(ScreenServiceTest, LeavingFullScreenWhileInactiveShowsPicturesAgainOnReturn)
{
    Open("-forcegdi");
    Present();
    Send("OnLoseFocus");
    screen->SetFullscreen(false);
    Send("OnGainFocus");
    EXPECT_EQ(screen->GetTechnologyIndex(), 2);
    Present(150, 100);
    float x = 313.0f, y = 298.0f;
    screen->TransformCursorCoordinates(&x, &y);
    EXPECT_FLOAT_EQ(x, 75.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
}

struct CursorCase {
    const char* name;
    const char* commandLine;
    bool interpolate;
    float x, y;
    float pictureX, pictureY;
};

void PrintTo(const CursorCase& c, std::ostream* out)
{
    *out << c.name;
}

// A 150 x 100 picture in the 626 x 596 window: enlarged 4 times from
// (13, 98), or scaled by 626 / 150 from (0, 89.33) when interpolating; the
// surface technology always enlarges by whole numbers.
const CursorCase kCursorCases[] = {
    {"SurfaceInteger", "-window -forcegdi", false, 13 + 40, 98 + 20, 10, 5},
    {"SurfaceIgnoresInterpolation", "-window -forcegdi", true, 13 + 40, 98 + 20, 10, 5},
    {"SoftwareInteger", "-window -forceddraw", false, 13 + 40, 98 + 20, 10, 5},
    {"SoftwareSmooth", "-window -forceddraw", true, 313, 298, 75, 50},
};

class ScreenCursorTest : public ScreenServiceTest, public ::testing::WithParamInterface<CursorCase> { };

TEST_P(ScreenCursorTest, MapsTheCursorThroughTheTechnology)
{
    const CursorCase& c = GetParam();
    Open(c.commandLine);
    screen->SetInterpolationMode(c.interpolate);
    float x = c.x;
    float y = c.y;
    screen->TransformCursorCoordinates(&x, &y);
    EXPECT_EQ(x, c.x) << "before the first picture the position stays";
    EXPECT_EQ(y, c.y);
    Present(150, 100);
    screen->TransformCursorCoordinates(&x, &y);
    EXPECT_NEAR(x, c.pictureX, 1e-3);
    EXPECT_NEAR(y, c.pictureY, 1e-3);
}

std::string CursorName(const ::testing::TestParamInfo<CursorCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCursorTest, ::testing::ValuesIn(kCursorCases), CursorName);

struct CounterFrame {
    float time;
    const char* shown;
};

// The counter shows the frames of the last full second: 00 during the
// first, then the count of the frames up to the one that completed it.
TEST_F(ScreenServiceTest, CountsTheFramesOfEachSecondIntoThePicture)
{
    const CounterFrame frames[] = {
        {5.0f, "00"},
        {5.3f, "00"},
        {5.6f, "00"},
        {5.9f, "00"},
        {6.2f, "05"},
        {6.5f, "05"},
        {6.9f, "05"},
        {7.3f, "03"},
    };
    Open("-window -forcegdi -showfps");
    auto* time = new ManualTime;
    Platform::SetPlatform_Time(time);
    for (const CounterFrame& frame : frames) {
        SCOPED_TRACE(frame.time);
        time->now = frame.time;
        std::vector<uint16_t> pixels(size_t(626) * 596, 0x1234);
        std::vector<uint16_t> expected = pixels;
        ScreenDebugFont::DrawText(expected.data(), 626, 596, 6, 6, frame.shown, 0x0000);
        ScreenDebugFont::DrawText(expected.data(), 626, 596, 5, 5, frame.shown, 0x07FF);
        screen->Present(pixels.data(), 626, 596, 0xFFFF, 0x0000);
        EXPECT_TRUE(pixels == expected) << "the counter does not show " << frame.shown;
    }
}

// The software renderer and the window's surface have no vertical-blank
// wait: each technology paces itself to 60 frames a second, sleeping rather
// than spinning.
class ScreenPacingTest : public ScreenServiceTest, public ::testing::WithParamInterface<int> { };

TEST_P(ScreenPacingTest, TheTechnologyPacesItselfWithoutBurningTheProcessor)
{
    const int technology = GetParam();
    Open(technology == 1 ? "-window -forceddraw" : "-window -forcegdi");
    Present(64, 64);
    ASSERT_EQ(screen->GetTechnologyIndex(), technology);
    const int frames = 12;
    std::clock_t cpuStart = std::clock();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        Present(64, 64);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_GE(wall, (frames - 1) * 0.9 / 60.0);
    EXPECT_LT(cpu, 0.6 * wall);
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndSurface, ScreenPacingTest, ::testing::Values(1, 2));

} // namespace
