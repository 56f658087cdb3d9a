#include "render/Bitmap_16bit.h"
#include "tests/support/PlaneBitmap.h"
#include "tests/support/ReferenceDrawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

// The pixels of a bitmap that differ from colour 0.
std::set<Pixel> DrawnPixels(Bitmap& bitmap)
{
    std::set<Pixel> drawn;
    for (int y = 0; y < bitmap.GetHeight(0); ++y) {
        for (int x = 0; x < bitmap.GetWidth(0); ++x) {
            if (bitmap.GetPixelColor(x, y, 0) != 0) {
                drawn.insert({x, y});
            }
        }
    }
    return drawn;
}

TEST(BitmapPixels, BlendPixelThresholds)
{
    struct Case {
        uint8_t alpha;
        uint16_t expected;
    };
    const Case cases[] = {{255, 0xFFFF},
                          {254, 0xFFFF},
                          {253, 0xFFFF},
                          {252, 0xF7DE},
                          {128, 0x7BEF},
                          {2, 0x0000},
                          {1, 0x0000},
                          {0, 0x0000}};
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(2, 2);
        bitmap.Clear();
        bitmap.BlendPixel(1, 1, 0xFFFF, c.alpha, Transformation_None);
        EXPECT_EQ(bitmap.GetPixelColor(1, 1, Transformation_None), c.expected) << int(c.alpha);
        EXPECT_EQ(bitmap.GetPixelColor(0, 0, Transformation_None), 0);
    }
}

TEST(BitmapPixels, ReadsOutsideTheStoredAreaAreTransparentBlack)
{
    Bitmap_16bit bitmap(3, 2);
    bitmap.Fill(0x1234, 255);
    EXPECT_EQ(bitmap.GetPixelAlpha(2, 1, 0), 255);
    EXPECT_EQ(bitmap.GetPixelColor(2, 1, 0), 0x1234);
    const Pixel outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}};
    for (const Pixel& p : outside) {
        EXPECT_EQ(bitmap.GetPixelAlpha(p.first, p.second, 0), 0);
        EXPECT_EQ(bitmap.GetPixelColor(p.first, p.second, 0), 0);
        bitmap.SetPixelColor(p.first, p.second, 0xFFFF, 0); // ignored, and must not write
    }

    PlaneBitmap cropped(10, 10, 3, 4, 2, 2, true, true);
    cropped.colors.assign(4, 0x5555);
    cropped.alphas.assign(4, 77);
    EXPECT_EQ(cropped.GetPixelAlpha(3, 4, 0), 77);
    EXPECT_EQ(cropped.GetPixelColor(4, 5, 0), 0x5555);
    EXPECT_EQ(cropped.GetPixelAlpha(2, 4, 0), 0);
    EXPECT_EQ(cropped.GetPixelColor(5, 5, 0), 0);
}

TEST(BitmapPixels, TransformedPointsAndSizes)
{
    Bitmap_16bit tall(10, 20);
    EXPECT_EQ(tall.GetWidth(Transformation_Rotate90), 20);
    EXPECT_EQ(tall.GetHeight(Transformation_Rotate270), 10);
    EXPECT_EQ(tall.GetWidth(Transformation_MirrorY), 10);

    struct Case {
        int t;
        Pixel written; // where (0, 0) seen under t lands in a 4 x 3 bitmap
    };
    const Case cases[] = {{0, {0, 0}}, {1, {0, 2}}, {2, {3, 2}}, {3, {3, 0}}, {4, {3, 0}}, {5, {0, 2}}};
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(4, 3);
        bitmap.Clear();
        bitmap.SetPixelColor(0, 0, 0xFFFF, c.t);
        EXPECT_EQ(DrawnPixels(bitmap), std::set<Pixel>{c.written}) << "t " << c.t;
        EXPECT_EQ(bitmap.GetPixelColor(0, 0, c.t), 0xFFFF);
    }
}

TEST(BitmapLines, PixelsOfLines)
{
    struct Case {
        int x1, y1, x2, y2;
        std::set<Pixel> expected;
    };
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {5, 5, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {2, 5, 2, 3, {{2, 3}, {2, 4}, {2, 5}}},
        {4, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 4, 2, 0, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {2, 0}}}, // y-major, upwards
        {-2, 1, 1, 1, {{0, 1}, {1, 1}}},                        // clipped by the pixel writes
    };
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(8, 8);
        bitmap.Clear();
        bitmap.Line(c.x1, c.y1, c.x2, c.y2, 0xFFFF, 255);
        EXPECT_EQ(DrawnPixels(bitmap), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    Bitmap_16bit bitmap(8, 8);
    bitmap.Clear();
    bitmap.Line(0, 0, 5, 5, 0xFFFF, 0);
    EXPECT_TRUE(DrawnPixels(bitmap).empty());
}

// Bresenham's walk over every step of the line, as written down: the
// reference that the drawing, which walks only what can show, must match.
std::set<Pixel> WholeWalk(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    std::set<Pixel> pixels;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = x2 - x1;
    const int64_t ady = y2 > y1 ? y2 - y1 : y1 - y2;
    const int64_t yStep = y2 < y1 ? -1 : 1;
    const bool xMajor = ady <= dx;
    const int64_t major = xMajor ? dx : ady;
    const int64_t minor = xMajor ? ady : dx;
    int64_t decision = 2 * minor - major;
    int64_t x = x1;
    int64_t y = y1;
    for (int64_t step = 0; step <= major; ++step) {
        pixels.insert({int(x), int(y)});
        const bool minorStep = decision > 0;
        decision += minorStep ? 2 * minor - 2 * major : 2 * minor;
        if (xMajor) {
            ++x;
            y += minorStep ? yStep : 0;
        } else {
            y += yStep;
            x += minorStep ? 1 : 0;
        }
    }
    return pixels;
}

// Lines that start and end anywhere, over a bitmap whose stored area lies
// inside its logical area: what shows is the whole walk's pixels there.
TEST(BitmapLines, LinesCutToTheStoredAreaDrawWhatTheWholeWalkDraws)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<int> near(-40, 60);
    std::uniform_int_distribution<int> far(-3000, 3000);
    for (int i = 0; i < 4000; ++i) {
        std::uniform_int_distribution<int>& pick = i % 2 ? near : far;
        const int x1 = pick(random);
        const int y1 = pick(random);
        const int x2 = i % 5 == 0 ? x1 : pick(random);
        const int y2 = i % 7 == 0 ? y1 : pick(random);
        PlaneBitmap bitmap(30, 25, 5, 3, 20, 15, true, false);
        bitmap.Line(x1, y1, x2, y2, 0xFFFF, 255);
        std::set<Pixel> expected;
        for (const Pixel& p : WholeWalk(x1, y1, x2, y2)) {
            if (p.first >= 5 && p.first < 25 && p.second >= 3 && p.second < 18) {
                expected.insert(p);
            }
        }
        std::set<Pixel> drawn;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (bitmap.colors[size_t(y * 20 + x)] != 0) {
                    drawn.insert({x + 5, y + 3});
                }
            }
        }
        ASSERT_EQ(drawn, expected) << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

// End points at the limits of int: the drawing ends, and shows the pixels
// the walk would reach inside the bitmap.
TEST(BitmapLines, LinesToTheLimitsOfIntEnd)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    std::set<Pixel> diagonal;
    std::set<Pixel> row3;
    std::set<Pixel> column2;
    std::set<Pixel> column3;
    for (int i = 0; i < 8; ++i) {
        diagonal.insert({i, i});
        row3.insert({i, 3});
        column2.insert({2, i});
        column3.insert({3, i});
    }
    struct Case {
        int x1, y1, x2, y2;
        std::set<Pixel> expected;
    };
    const Case cases[] = {
        {0, 0, kMax, kMax, diagonal},
        {kMin, kMin, kMax, kMax, diagonal},
        {kMin, 3, kMax, 3, row3},
        {2, kMax, 2, kMin, column2},
        // Nearly flat and nearly steep: the minor coordinate moves only
        // halfway along, far outside.
        {1, 3, kMax, 4, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {2, kMin, 3, 7, column3},
        {kMax, 0, kMax, kMax, {}},
    };
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(8, 8);
        bitmap.Clear();
        bitmap.Line(c.x1, c.y1, c.x2, c.y2, 0xFFFF, 255);
        EXPECT_EQ(DrawnPixels(bitmap), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST(BitmapFills, RectanglesAreClippedToTheStoredArea)
{
    struct Case {
        int x1, y1, x2, y2;
        uint8_t alpha;
        int drawnCount;
    };
    const Case cases[] = {
        {1, 1, 2, 2, 255, 4},
        {-5, -5, 1, 0, 255, 2},   // past the top-left
        {2, 1, 100, 100, 255, 4}, // past the bottom-right
        {5, 0, 9, 2, 255, 0},     // wholly to the right
        {0, -4, 3, -1, 255, 0},   // wholly above
        {2, 2, 1, 1, 255, 0},     // inverted
        {0, 0, 3, 2, 0, 0},       // alpha 0
    };
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(4, 3);
        bitmap.Clear();
        bitmap.Fill(c.x1, c.y1, c.x2, c.y2, 0xFFFF, c.alpha);
        EXPECT_EQ(int(DrawnPixels(bitmap).size()), c.drawnCount) << c.x1 << "," << c.y1;
    }
}

TEST(BitmapFills, BlendingFillAndAlphaPlane)
{
    PlaneBitmap bitmap(3, 1, true, true);
    bitmap.colors = {0x0000, 0x0000, 0x0000};
    bitmap.alphas = {0, 100, 200};
    bitmap.Fill(0, 0, 2, 0, 0xFFFF, 128);
    EXPECT_EQ(bitmap.colors, (std::vector<uint16_t>{0x7BEF, 0x7BEF, 0x7BEF}));
    EXPECT_EQ(bitmap.alphas, (std::vector<uint8_t>{128, 128, 200})); // never lowered
    bitmap.Fill(0x1234, 255);
    EXPECT_EQ(bitmap.colors, (std::vector<uint16_t>{0x1234, 0x1234, 0x1234}));
    EXPECT_EQ(bitmap.alphas, (std::vector<uint8_t>{255, 255, 255}));
    bitmap.FillAlpha(1, 0, 1, 0, 9);
    EXPECT_EQ(bitmap.alphas, (std::vector<uint8_t>{255, 9, 255}));
    bitmap.FillAlpha(3);
    EXPECT_EQ(bitmap.alphas, (std::vector<uint8_t>{3, 3, 3}));

    // A cropped bitmap fills in logical coordinates, inside its stored area only.
    PlaneBitmap cropped(10, 10, 4, 4, 2, 2, true, true);
    cropped.Fill(0, 0, 4, 4, 0xAAAA, 255);
    EXPECT_EQ(cropped.colors, (std::vector<uint16_t>{0xAAAA, 0, 0, 0}));
}

TEST(BitmapFills, BoxDrawsItsOutline)
{
    Bitmap_16bit bitmap(6, 6);
    bitmap.Clear();
    bitmap.Box(0, 0, 3, 1, 0xFFFF, 255);
    EXPECT_EQ(DrawnPixels(bitmap),
              (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    bitmap.Clear();
    bitmap.Box(1, 1, 4, 4, 0xFFFF, 255);
    EXPECT_EQ(DrawnPixels(bitmap).size(), 12u);
    EXPECT_EQ(bitmap.GetPixelColor(2, 2, 0), 0);
}

// The sides run between the rows, one in from each: at the limits of int
// there is no row beyond, and nothing wraps round to the other end.
TEST(BitmapFills, BoxAtTheLimitsOfIntDrawsOnlyWhatLiesInside)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int x1, y1, x2, y2;
        std::set<Pixel> expected;
    };
    const Case cases[] = {
        {1, kMax, 4, kMax, {}},
        {1, kMin, 4, kMin, {}},
        {1, 3, 4, kMax, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 4}, {4, 4}, {1, 5}, {4, 5}}},
        {1, kMin, 2, 1, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        Bitmap_16bit bitmap(6, 6);
        bitmap.Clear();
        bitmap.Box(c.x1, c.y1, c.x2, c.y2, 0xFFFF, 255);
        EXPECT_EQ(DrawnPixels(bitmap), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST(BitmapBlit, OffTheTopLeftDrawsTheVisiblePart)
{
    PlaneBitmap source(32, 32, true, false);
    for (int i = 0; i < 32 * 32; ++i) {
        source.colors[size_t(i)] = uint16_t(i + 1);
    }
    PlaneBitmap target(100, 100, true, false);
    source.Blit(&target, -10, -5, 0xFFFF, 255, Transformation_None);
    EXPECT_EQ(target.colors[0], 5 * 32 + 10 + 1);
    int drawn = 0;
    for (uint16_t c : target.colors) {
        drawn += c != 0;
    }
    EXPECT_EQ(drawn, 22 * 27);
}

TEST(BitmapBlit, AlphaZeroDrawsNothingAnywhere)
{
    PlaneBitmap source(4, 4, true, true);
    source.colors.assign(16, 0xFFFF);
    source.alphas.assign(16, 255);
    PlaneBitmap target(4, 4, true, true);
    source.Blit(&target, 0, 0, 0xFFFF, 0, Transformation_None);
    EXPECT_EQ(target.colors, std::vector<uint16_t>(16, 0));
    EXPECT_EQ(target.alphas, std::vector<uint8_t>(16, 0));
}

TEST(BitmapBlit, MaskAndTint)
{
    PlaneBitmap mask(3, 1, false, true);
    mask.alphas = {255, 253, 2};
    PlaneBitmap target(3, 1, true, false);
    target.colors = {0x1111, 0x1111, 0x1111};
    mask.Blit(&target, 0, 0, 0xFFFF, 255, 0); // untinted mask draws white
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0x1111}));
    mask.Blit(&target, 0, 0, 0xF800, 255, 0);
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{0xF800, 0xF800, 0x1111}));

    PlaneBitmap white(1, 1, true, false);
    white.colors = {0xFFFF};
    white.Blit(&target, 0, 0, 0xFFFE, 255, 0);
    EXPECT_EQ(target.colors[0], 0xF7DD);
    white.Blit(&target, 0, 0, 0xFFFF, 255, 0);
    EXPECT_EQ(target.colors[0], 0xFFFF);
}

TEST(BitmapCopy, MissingSourcePlanesBecomeColourAndOpaqueAlpha)
{
    PlaneBitmap source(2, 1, true, false);
    source.colors = {0x1234, 0x5678};
    PlaneBitmap target(3, 1, true, true);
    source.Copy(&target, 1, 0, 0xFFFF, 0);
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{0, 0x1234, 0x5678}));
    EXPECT_EQ(target.alphas, (std::vector<uint8_t>{0, 255, 255}));

    PlaneBitmap mask(2, 1, false, true);
    mask.alphas = {7, 8};
    mask.Copy(&target, 0, 0, 0x4321, 0);
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{0x4321, 0x4321, 0x5678}));
    EXPECT_EQ(target.alphas, (std::vector<uint8_t>{7, 8, 255}));
}

// One random drawing case: a source with any planes and any crop, a target
// with any planes (cropped too), a region reaching past any side of either,
// any transformation, tint and opacity.
struct DrawCase {
    PlaneBitmap source;
    PlaneBitmap target;
    int x1, y1, x2, y2, x, y, t;
    uint16_t color;
    uint8_t alpha;
};

PlaneBitmap RandomBitmap(std::mt19937& random, bool mayCrop)
{
    const int w = 1 + int(random() % 9);
    const int h = 1 + int(random() % 9);
    const bool withColor = random() % 4 != 0;
    const bool withAlpha = random() % 2 == 0;
    int sx = 0, sy = 0, sw = w, sh = h;
    if (mayCrop && random() % 2) {
        sx = int(random() % w);
        sy = int(random() % h);
        sw = 1 + int(random() % (w - sx));
        sh = 1 + int(random() % (h - sy));
    }
    PlaneBitmap bitmap(w, h, sx, sy, sw, sh, withColor, withAlpha);
    bitmap.Randomize(random);
    return bitmap;
}

DrawCase RandomCase(std::mt19937& random)
{
    DrawCase c{RandomBitmap(random, true), RandomBitmap(random, true), 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 255};
    c.x1 = int(random() % 14) - 3;
    c.y1 = int(random() % 14) - 3;
    c.x2 = c.x1 + int(random() % 14) - 1;
    c.y2 = c.y1 + int(random() % 14) - 1;
    c.x = int(random() % 16) - 5;
    c.y = int(random() % 16) - 5;
    c.t = int(random() % 6);
    c.color = random() % 3 == 0 ? uint16_t(random()) : 0xFFFF;
    static const uint8_t alphas[] = {0, 1, 2, 3, 100, 128, 252, 253, 254, 255, 255, 255};
    c.alpha = alphas[random() % std::size(alphas)];
    return c;
}

TEST(BitmapBlit, MatchesThePerPixelReferenceInEveryCase)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 20000; ++round) {
        DrawCase fast = RandomCase(random);
        DrawCase expected = fast;
        fast.source.Blit(
            fast.x1, fast.y1, fast.x2, fast.y2, &fast.target, fast.x, fast.y, fast.color, fast.alpha, fast.t);
        ReferenceDrawing::Blit(expected.source,
                               expected.x1,
                               expected.y1,
                               expected.x2,
                               expected.y2,
                               expected.target,
                               expected.x,
                               expected.y,
                               expected.color,
                               expected.alpha,
                               expected.t);
        ASSERT_EQ(fast.target.colors, expected.target.colors) << "round " << round;
        ASSERT_EQ(fast.target.alphas, expected.target.alphas) << "round " << round;
    }
}

TEST(BitmapCopy, MatchesThePerPixelReferenceInEveryCase)
{
    std::mt19937 random(4048);
    for (int round = 0; round < 20000; ++round) {
        DrawCase fast = RandomCase(random);
        DrawCase expected = fast;
        fast.source.Copy(
            fast.x1, fast.y1, fast.x2, fast.y2, &fast.target, fast.x, fast.y, fast.color, fast.t);
        ReferenceDrawing::Copy(expected.source,
                               expected.x1,
                               expected.y1,
                               expected.x2,
                               expected.y2,
                               expected.target,
                               expected.x,
                               expected.y,
                               expected.color,
                               expected.t);
        ASSERT_EQ(fast.target.colors, expected.target.colors) << "round " << round;
        ASSERT_EQ(fast.target.alphas, expected.target.alphas) << "round " << round;
    }
}

} // namespace
