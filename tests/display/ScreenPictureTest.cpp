// What each technology puts on the screen, read back from the X server.

#include "ScreenDisplayFixture.h"
#include "platform/Platform_Time.h"
#include "platform/ScreenDebugFont.h"
#include "platform/ScreenColor.h"

namespace {

using Color = ScreenColor;

// A picture in which all 65536 colours occur: an odd multiplier walks them all.
std::vector<uint16_t> EveryColor(int width, int height)
{
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 40503u);
    return picture;
}

unsigned Red(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
unsigned Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
unsigned Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}

uint32_t Rgb(unsigned r, unsigned g, unsigned b)
{
    return (r << 16) | (g << 8) | b;
}

// What a technology shows for one picture pixel, as the X server stores it at
// depth 24. The renderer multiplies the sampled texel by the expanded modulate
// colour (rounded by the GPU, so it is allowed 1 either way); the software
// technology expands with low bits 0; the surface widens as a display does.
uint32_t Expected(int technology, uint16_t pixel, uint16_t modulate)
{
    switch (technology) {
    case 0: {
        uint32_t m = Expand565(modulate);
        auto scale = [](unsigned texel, unsigned factor) { return (texel * factor + 127) / 255; };
        return Rgb(scale(WidenRed565(pixel), Red(m)),
                   scale(WidenGreen565(pixel), Green(m)),
                   scale(WidenBlue565(pixel), Blue(m)));
    }
    case 1: return Expand565(Color::Modulate(pixel, modulate)) & 0xFFFFFF;
    default: {
        uint16_t modulated = Color::Modulate(pixel, modulate);
        return Rgb(WidenRed565(modulated), WidenGreen565(modulated), WidenBlue565(modulated));
    }
    }
}

bool Near(uint32_t a, uint32_t b, unsigned tolerance)
{
    auto close = [tolerance](unsigned x, unsigned y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(Red(a), Red(b)) && close(Green(a), Green(b)) && close(Blue(a), Blue(b));
}

// What the technology shows around the picture: the background colour,
// except the surface technology, which leaves it black.
uint32_t ExpectedBackground(int technology, uint16_t background)
{
    return technology == 2 ? 0x000000 : Expand565(background) & 0xFFFFFF;
}

struct TechnologyCase {
    const char* name;
    const char* commandLine;
    int technology;
    unsigned tolerance; // the renderer's GPU may round either way
    uint16_t counterColor;
};

void PrintTo(const TechnologyCase& c, std::ostream* out)
{
    *out << c.name;
}

const TechnologyCase kTechnologies[] = {
    {"Renderer", "-window", 0, 1, 0xFFFF},
    {"Software", "-window -forceddraw", 1, 0, 0xF81F},
    {"Surface", "-window -forcegdi", 2, 0, 0x07FF},
};

std::string TechnologyName(const ::testing::TestParamInfo<TechnologyCase>& info)
{
    return info.param.name;
}

class ScreenPictureTest : public ScreenDisplayFixture,
                          public ::testing::WithParamInterface<TechnologyCase> { };

TEST_P(ScreenPictureTest, ShowsThePicturePixelForPixelAtItsOwnSize)
{
    const TechnologyCase& c = GetParam();
    Open(c.commandLine);
    for (uint16_t modulate : {uint16_t(0xFFFF), uint16_t(0x8410)}) {
        SCOPED_TRACE(modulate);
        std::vector<uint16_t> picture = EveryColor(kPictureWidth, kPictureHeight);
        screen->Present(picture.data(), kPictureWidth, kPictureHeight, modulate, 0x0000);
        ASSERT_EQ(screen->GetTechnologyIndex(), c.technology);
        XWindowCapture shown = Capture();
        ASSERT_EQ(shown.width, kPictureWidth);
        ASSERT_EQ(shown.height, kPictureHeight);
        int wrong = 0;
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                uint16_t pixel = picture[size_t(y) * kPictureWidth + x];
                uint32_t expected = Expected(c.technology, pixel, modulate);
                if (!Near(shown.At(x, y), expected, c.tolerance) && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " colour " << std::hex << pixel << " shows "
                                  << shown.At(x, y) << " instead of " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

struct EnlargementCase {
    int areaWidth;
    int areaHeight;
    int pictureWidth;
    int pictureHeight;
    int scale;
    int left;
    int top;
};

// Without interpolation the picture is enlarged by whole numbers and centred,
// the rest of the area in the background colour; a larger window (after
// SetSize, which rebuilds the technology) gives a larger scale.
TEST_P(ScreenPictureTest, EnlargesByWholeNumbersAndCentresInTheBackground)
{
    const EnlargementCase cases[] = {
        {626, 596, 150, 100, 4, 13, 98},
        {800, 700, 150, 100, 5, 25, 100},
        {626, 596, 626, 596, 1, 0, 0},
        {626, 596, 300, 596, 1, 163, 0},
    };
    const TechnologyCase& technology = GetParam();
    const uint16_t background = 0x001F;
    Open(technology.commandLine);
    screen->SetInterpolationMode(false);
    for (const EnlargementCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in " << c.areaWidth
                                          << "x" << c.areaHeight);
        std::vector<uint16_t> picture = EveryColor(c.pictureWidth, c.pictureHeight);
        screen->SetSize(c.areaWidth, c.areaHeight);
        screen->Present(picture.data(), c.pictureWidth, c.pictureHeight, 0xFFFF, background);
        ASSERT_EQ(screen->GetTechnologyIndex(), technology.technology);
        XWindowCapture shown = Capture();
        ASSERT_EQ(shown.width, c.areaWidth);
        ASSERT_EQ(shown.height, c.areaHeight);
        int wrong = 0;
        for (int y = 0; y < c.areaHeight; ++y) {
            for (int x = 0; x < c.areaWidth; ++x) {
                int px = x - c.left;
                int py = y - c.top;
                bool inside =
                    px >= 0 && py >= 0 && px < c.pictureWidth * c.scale && py < c.pictureHeight * c.scale;
                uint32_t expected = inside
                    ? Expected(technology.technology,
                               picture[size_t(py / c.scale) * c.pictureWidth + px / c.scale],
                               0xFFFF)
                    : ExpectedBackground(technology.technology, background);
                if (!Near(shown.At(x, y), expected, technology.tolerance) && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << (inside ? " (picture)" : " (background)")
                                  << " shows " << std::hex << shown.At(x, y) << " instead of " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// With interpolation the renderer and the software technology scale the
// picture to the area's height (596 / 100 > 626 / 200) and centre it
// vertically, 313 rows from row 141.5, in the background colour; the surface
// technology still enlarges by whole numbers (3: 600 x 300 at 13, 148).
TEST_P(ScreenPictureTest, ScalesSmoothlyBetweenBandsOfTheBackground)
{
    const TechnologyCase& technology = GetParam();
    const uint16_t color = 0xF800;
    const uint16_t background = 0x07E0;
    Open(technology.commandLine);
    std::vector<uint16_t> picture(200 * 100, color);
    screen->Present(picture.data(), 200, 100, 0xFFFF, background);
    XWindowCapture shown = Capture();
    ASSERT_EQ(shown.width, kPictureWidth);

    float left = technology.technology == 2 ? 13.0f : 0.0f;
    float top = technology.technology == 2 ? 148.0f : 141.5f;
    float right = technology.technology == 2 ? 613.0f : 626.0f;
    float bottom = technology.technology == 2 ? 448.0f : 454.5f;
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            // Filtering blends the pixels along the picture's edges.
            float cx = float(x) + 0.5f;
            float cy = float(y) + 0.5f;
            bool inside = cx > left + 1 && cx < right - 1 && cy > top + 1 && cy < bottom - 1;
            bool outside = cx < left - 1 || cx > right + 1 || cy < top - 1 || cy > bottom + 1;
            if (!inside && !outside)
                continue;
            uint32_t expected = inside ? Expected(technology.technology, color, 0xFFFF)
                                       : ExpectedBackground(technology.technology, background);
            if (!Near(shown.At(x, y), expected, technology.tolerance) && wrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << " shows " << std::hex << shown.At(x, y)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A clock that stands still: the counter shows 00.
class StoppedTime : public Platform_Time {
public:
    float GetTime() override { return 1.0f; }
    DateTime GetDateTime(bool) override { return DateTime(); }
};

// "-showfps" draws the counter into the caller's picture at the top-left
// corner, over a black shadow, in the colour that names the technology.
TEST_P(ScreenPictureTest, DrawsTheCounterInTheColourOfItsTechnology)
{
    const TechnologyCase& technology = GetParam();
    Open((std::string(technology.commandLine) + " -showfps").c_str());
    Platform::SetPlatform_Time(new StoppedTime);
    std::vector<uint16_t> picture(size_t(kPictureWidth) * kPictureHeight, 0x4208);
    std::vector<uint16_t> expected = picture;
    ScreenDebugFont::DrawText(expected.data(), kPictureWidth, kPictureHeight, 6, 6, "00", 0x0000);
    ScreenDebugFont::DrawText(
        expected.data(), kPictureWidth, kPictureHeight, 5, 5, "00", technology.counterColor);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    ASSERT_EQ(screen->GetTechnologyIndex(), technology.technology);
    EXPECT_TRUE(picture == expected);
    XWindowCapture shown = Capture();
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            size_t i = size_t(y) * kPictureWidth + x;
            EXPECT_TRUE(Near(
                shown.At(x, y), Expected(technology.technology, expected[i], 0xFFFF), technology.tolerance))
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachTechnology, ScreenPictureTest, ::testing::ValuesIn(kTechnologies),
                         TechnologyName);

// Without OpenGL the renderer cannot start: the software technology takes
// over, says so, and shows the picture as exactly as it would have.
TEST_F(ScreenWithoutGlxFixture, FallsBackFromTheRendererToTheSoftwareTechnology)
{
    Open("-window");
    std::vector<uint16_t> picture = EveryColor(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);

    EXPECT_EQ(screen->GetTechnologyIndex(), 1);
    EXPECT_NE(LinesStartingWith("SDL_CreateRenderer failed: "), "");
    EXPECT_EQ(LinesStartingWith("Method failed"),
              "Method failed for technology 0, falling back on technology 1\n");
    XWindowCapture shown = Capture();
    ASSERT_EQ(shown.width, kPictureWidth);
    for (int i : {0, 1000, 200000, kPictureWidth * kPictureHeight - 1})
        EXPECT_EQ(shown.pixels[size_t(i)], Expected(1, picture[size_t(i)], 0xFFFF)) << "pixel " << i;
}

struct DepthCase {
    const char* name;
    int depth;
    int technology;
    const char* failures; // the fall-back messages on the way
    uint32_t (*expected)(uint16_t pixel);
};

void PrintTo(const DepthCase& c, std::ostream* out)
{
    *out << c.name;
}

// A 16-bit display takes the picture's pixels as they are, with or without
// OpenGL; on a 15-bit one the software technology refuses (its masks are not
// RGB565) and the surface technology cuts the widened channels to 5 bits.
const DepthCase kDepths[] = {
    {"Depth16Software",
     16,
     1,
     "Method failed for technology 0, falling back on technology 1\n",
     [](uint16_t pixel) { return uint32_t(pixel); }},
    {"Depth15Surface",
     15,
     2,
     "Method failed for technology 0, falling back on technology 1\n"
     "Method failed for technology 1, falling back on technology 2\n",
     [](uint16_t pixel) { return uint32_t(((pixel >> 1) & 0x7FE0) | (pixel & 0x1F)); }},
};

class ScreenDepthTest : public ScreenDisplayFixture, public ::testing::WithParamInterface<DepthCase> {
protected:
    XvfbServer::Options ServerOptions() const override
    {
        XvfbServer::Options options;
        options.depth = GetParam().depth;
        options.glx = false;
        return options;
    }
};

TEST_P(ScreenDepthTest, ShowsThePictureOnADisplayOfFewerBits)
{
    Open("-window");
    std::vector<uint16_t> picture = EveryColor(kPictureWidth, kPictureHeight);
    screen->Present(picture.data(), kPictureWidth, kPictureHeight, 0xFFFF, 0x0000);
    EXPECT_EQ(screen->GetTechnologyIndex(), GetParam().technology);
    EXPECT_EQ(LinesStartingWith("Method failed"), GetParam().failures);
    XWindowCapture shown = Capture();
    ASSERT_EQ(shown.depth, GetParam().depth);
    ASSERT_EQ(shown.pixels.size(), picture.size());
    int wrong = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (shown.pixels[i] != GetParam().expected(picture[i]) && wrong++ < 5)
            ADD_FAILURE() << "pixel " << i << " colour " << std::hex << picture[i] << " shows "
                          << shown.pixels[i];
    }
    EXPECT_EQ(wrong, 0);
}

std::string DepthName(const ::testing::TestParamInfo<DepthCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenDepthTest, ::testing::ValuesIn(kDepths), DepthName);

} // namespace
