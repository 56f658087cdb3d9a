#include <gtest/gtest.h>

#include <ostream>

#include "platform/ScreenPlacement.h"

namespace {

struct CursorCase {
    const char* name;
    bool smooth;
    int areaWidth, areaHeight;
    int width, height;
    float x, y;
    float pictureX, pictureY;
};

void PrintTo(const CursorCase& c, std::ostream* out)
{
    *out << c.name;
}

// Positions in the presentation area and where they land in the picture.
const CursorCase kCursorCases[] = {
    {"OneToOne", false, 626, 596, 626, 596, 10, 20, 10, 20},
    {"FullScreenUnscaled", false, 1920, 1080, 626, 596, 647, 242, 0, 0},
    {"FullScreenUnscaledCorner", false, 1920, 1080, 626, 596, 1272, 837, 625, 595},
    {"EnlargedFourTimes", false, 626, 596, 150, 100, 13 + 43, 98 + 20, 10.75f, 5},
    {"LargerPictureFromTheCorner", false, 626, 596, 800, 600, 100, 50, 100, 50},
    {"WiderPictureFromTheCorner", false, 626, 596, 700, 100, 100, 50, 100, 50},
    // Scale 1080 / 596, the picture 1134.36 wide from 392.82.
    {"SmoothFullScreenLeftEdge", true, 1920, 1080, 626, 596, 392.8188f, 0, 0, 0},
    {"SmoothFullScreenMiddle", true, 1920, 1080, 626, 596, 960, 540, 313, 298},
    {"SmoothLetterbox", true, 626, 596, 200, 100, 313, 298, 100, 50},
    {"SmoothLetterboxTopBand", true, 626, 596, 200, 100, 0, 141.5f, 0, 0},
    {"NoPictureYet", false, 626, 596, 0, 0, 10, 20, 10, 20},
    {"NoArea", true, 0, 0, 626, 596, 10, 20, 10, 20},
};

class ScreenPlacementTest : public ::testing::TestWithParam<CursorCase> { };

TEST_P(ScreenPlacementTest, MapsTheCursorIntoThePicture)
{
    const CursorCase& c = GetParam();
    float x = c.x;
    float y = c.y;
    ScreenPlacement::ToPicture(c.smooth, c.areaWidth, c.areaHeight, c.width, c.height, &x, &y);
    EXPECT_NEAR(x, c.pictureX, 1e-3);
    EXPECT_NEAR(y, c.pictureY, 1e-3);
}

std::string CaseName(const ::testing::TestParamInfo<CursorCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPlacementTest, ::testing::ValuesIn(kCursorCases), CaseName);

} // namespace
