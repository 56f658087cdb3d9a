// The window the screen shows the picture in, and the choice of technology,
// on a real X server.

#include "ScreenDisplayFixture.h"

namespace {

std::vector<uint16_t> Gray(int width, int height) { return std::vector<uint16_t>(size_t(width) * height, 0x8410); }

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
    const char* commandLine;
    int technology;
};

class ScreenStartTest : public ScreenDisplayFixture, public ::testing::WithParamInterface<StartCase> {};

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
    {"-window", 0},
    {"-window -forceddraw", 1},
    {"-window -forcegdi", 2},
    {"-window -forcegdi -forceddraw", 1},
    {"  -WINDOW   -ForceGDI ", 2},
};

INSTANTIATE_TEST_SUITE_P(Options, ScreenStartTest, ::testing::ValuesIn(kStartCases));

class ScreenStartWithWindowManagerTest : public ScreenWithWindowManagerFixture,
                                         public ::testing::WithParamInterface<StartCase> {};

TEST_P(ScreenStartWithWindowManagerTest, StartsInACentredClientAreaUnderAWindowManager)
{
    Open(GetParam().commandLine);
    std::vector<uint16_t> picture = Gray(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    Pump(300);

    EXPECT_EQ(screen->GetTechnologyIndex(), GetParam().technology);
    ExpectCentred(Capture());
}

INSTANTIATE_TEST_SUITE_P(Options, ScreenStartWithWindowManagerTest, ::testing::ValuesIn(kStartCases));

}  // namespace
