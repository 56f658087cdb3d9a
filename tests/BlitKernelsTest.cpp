#include "render/BlitKernels.h"
#include "render/Rgb565.h"
#include "render/Transformation.h"
#include "tests/support/ReferenceDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The arithmetic written out per channel, the way it is defined.
constexpr auto ReferenceBlend = ReferenceDrawing::Blend;
constexpr auto ReferenceModulate = ReferenceDrawing::Modulate;

TEST(PixelArithmetic, BlendCases)
{
    struct Case {
        uint16_t target;
        uint16_t source;
        unsigned weight;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x0000, 0xFFFF, 128, 0x7BEF}, // divides by 256 and truncates
        {0x0000, 0xFFFF, 252, 0xF7DE}, // last blended weight
        {0x0000, 0xFFFF, 253, 0xFFFF}, // from 253 a copy
        {0x0000, 0xFFFF, 254, 0xFFFF},
        {0x0000, 0xFFFF, 255, 0xFFFF},
        {0x0000, 0xFFFF, 3, 0x0000}, // first blended weight, still too small to show
        {0xFFFF, 0x0000, 3, 0xF7DE},
        {0x1234, 0xFFFF, 2, 0x1234}, // up to 2 no change
        {0x1234, 0xFFFF, 1, 0x1234},
        {0x1234, 0xFFFF, 0, 0x1234},
        {0xF800, 0x001F, 128, 0x780F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Blend565(c.target, c.source, c.weight), c.expected)
            << std::hex << c.target << " " << c.source << std::dec << " weight " << c.weight;
    }
}

TEST(PixelArithmetic, BlendMatchesPerChannelRuleForEveryWeight)
{
    std::mt19937 random(7);
    for (int weight = 0; weight <= 255; ++weight) {
        for (int k = 0; k < 200; ++k) {
            const uint16_t d = uint16_t(random());
            const uint16_t s = uint16_t(random());
            ASSERT_EQ(Blend565(d, s, unsigned(weight)), ReferenceBlend(d, s, weight))
                << std::hex << d << " " << s << std::dec << " weight " << weight;
        }
    }
}

TEST(PixelArithmetic, ModulateCases)
{
    struct Case {
        uint16_t source;
        uint16_t tint;
        uint16_t expected;
    };
    const Case cases[] = {
        {0xFFFF, 0xF800, 0xF000}, // red 31 * 31 / 32 = 30
        {0xFFFF, 0xFFFF, 0xF7DE}, // why 0xFFFF means no tint
        {0xFFFF, 0xFFFE, 0xF7DD},
        {0x1234, 0x0000, 0x0000},
        {0x07E0, 0x07E0, 0x07C0}, // green 63 * 63 / 64 = 62
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Modulate565(c.source, c.tint), c.expected) << std::hex << c.source << " by " << c.tint;
    }
    std::mt19937 random(11);
    for (int k = 0; k < 100000; ++k) {
        const uint16_t s = uint16_t(random());
        const uint16_t c = uint16_t(random());
        ASSERT_EQ(Modulate565(s, c), ReferenceModulate(s, c)) << std::hex << s << " by " << c;
    }
}

// Source entry of target pixel (i, j), straight from the walk table.
size_t ReferenceSourceEntry(const BlitContext& c, int t, int i, int j)
{
    const int sx = c.sourceX;
    const int sy = c.sourceY;
    const int p = c.sourcePitch;
    const int h = c.sourceHeight;
    int column = 0;
    int row = 0;
    switch (t) {
    case 0:
        column = sx + i;
        row = sy + j;
        break;
    case 1:
        column = sy + j;
        row = h - 1 - (sx + i);
        break;
    case 2:
        column = p - 1 - (sx + i);
        row = h - 1 - (sy + j);
        break;
    case 3:
        column = p - 1 - (sy + j);
        row = sx + i;
        break;
    case 4:
        column = p - 1 - (sx + i);
        row = sy + j;
        break;
    case 5:
        column = sx + i;
        row = h - 1 - (sy + j);
        break;
    }
    return size_t(column + row * p);
}

// One target pixel of an operation, as the table of operations states it.
void ReferencePixel(BlitOperation operation, const BlitContext& c, size_t s, size_t t)
{
    const int scaled = c.sourceAlpha ? (c.sourceAlpha[s] * c.alpha) >> 8 : 0;
    switch (operation) {
    case BlitOperation_PlainCopy: c.targetColor[t] = c.sourceColor[s]; break;
    case BlitOperation_TintedCopy: c.targetColor[t] = ReferenceModulate(c.sourceColor[s], c.color); break;
    case BlitOperation_OpacityCopy:
        c.targetColor[t] = ReferenceBlend(c.targetColor[t], c.sourceColor[s], c.alpha);
        break;
    case BlitOperation_TintedOpacityCopy:
        c.targetColor[t] =
            ReferenceBlend(c.targetColor[t], ReferenceModulate(c.sourceColor[s], c.color), c.alpha);
        break;
    case BlitOperation_AlphaBlend:
        c.targetColor[t] = ReferenceBlend(c.targetColor[t], c.sourceColor[s], c.sourceAlpha[s]);
        break;
    case BlitOperation_TintedAlphaBlend:
        c.targetColor[t] =
            ReferenceBlend(c.targetColor[t], ReferenceModulate(c.sourceColor[s], c.color), c.sourceAlpha[s]);
        break;
    case BlitOperation_AlphaOpacityBlend:
        c.targetColor[t] = ReferenceBlend(c.targetColor[t], c.sourceColor[s], scaled);
        break;
    case BlitOperation_TintedAlphaOpacityBlend:
        c.targetColor[t] =
            ReferenceBlend(c.targetColor[t], ReferenceModulate(c.sourceColor[s], c.color), scaled);
        break;
    case BlitOperation_Mask:
        c.targetColor[t] = ReferenceBlend(c.targetColor[t], c.color, c.sourceAlpha[s]);
        break;
    case BlitOperation_MaskOpacity:
        c.targetColor[t] = ReferenceBlend(c.targetColor[t], c.color, scaled);
        break;
    case BlitOperation_AlphaMerge: c.targetAlpha[t] = std::max(c.targetAlpha[t], c.sourceAlpha[s]); break;
    case BlitOperation_AlphaMergeOpacity: c.targetAlpha[t] = std::max(int(c.targetAlpha[t]), scaled); break;
    case BlitOperation_AlphaCopy: c.targetAlpha[t] = c.sourceAlpha[s]; break;
    case BlitOperation_Count: break;
    }
}

struct Planes {
    std::vector<uint16_t> sourceColor, targetColor;
    std::vector<uint8_t> sourceAlpha, targetAlpha;
};

uint8_t RandomWeight(std::mt19937& random)
{
    static const uint8_t thresholds[] = {0, 1, 2, 3, 128, 252, 253, 254, 255};
    return random() % 2 ? uint8_t(random()) : thresholds[random() % std::size(thresholds)];
}

// A random region that the given transformation can walk inside a random
// source, and a random target around it. Planes are sized exactly, so a
// kernel that strays is caught by the sanitiser build.
BlitContext RandomContext(std::mt19937& random, int t, Planes& planes)
{
    BlitContext c;
    const bool wide = random() % 3 == 0; // long enough rows for the eight-pixel steps
    c.sourcePitch = 1 + int(random() % (wide ? 40 : 9));
    c.sourceHeight = 1 + int(random() % 9);
    const bool turned = t == 1 || t == 3;
    const int seenWidth = turned ? c.sourceHeight : c.sourcePitch;
    const int seenHeight = turned ? c.sourcePitch : c.sourceHeight;
    c.width = 1 + int(random() % seenWidth);
    c.height = 1 + int(random() % seenHeight);
    c.sourceX = int(random() % (seenWidth - c.width + 1));
    c.sourceY = int(random() % (seenHeight - c.height + 1));
    c.targetX = int(random() % 4);
    c.targetY = int(random() % 4);
    c.targetPitch = c.targetX + c.width + int(random() % 3);
    const int targetRows = c.targetY + c.height + int(random() % 3);
    if (random() % 4 == 0) { // whole source rows into whole target rows: the single-block case
        c.sourceX = c.targetX = 0;
        c.width = c.targetPitch = seenWidth;
    }
    c.color = random() % 4 == 0 ? 0xFFFF : uint16_t(random());
    c.alpha = RandomWeight(random);

    const size_t sourceEntries = size_t(c.sourcePitch) * size_t(c.sourceHeight);
    const size_t targetEntries = size_t(c.targetPitch) * size_t(targetRows);
    planes.sourceColor.resize(sourceEntries);
    planes.sourceAlpha.resize(sourceEntries);
    planes.targetColor.resize(targetEntries);
    planes.targetAlpha.resize(targetEntries);
    for (auto& v : planes.sourceColor)
        v = uint16_t(random());
    // Source alpha in spans of one value, as sprites have: whole spans of
    // transparent or opaque pixels take the kernels' eight-pixel shortcuts.
    for (size_t i = 0; i < planes.sourceAlpha.size();) {
        const uint8_t value = random() % 3 == 0 ? RandomWeight(random) : (random() % 2 ? 0 : 255);
        const size_t span = 1 + random() % 20;
        for (size_t k = 0; k < span && i < planes.sourceAlpha.size(); ++k, ++i) {
            planes.sourceAlpha[i] = random() % 8 == 0 ? RandomWeight(random) : value;
        }
    }
    for (auto& v : planes.targetColor)
        v = uint16_t(random());
    for (auto& v : planes.targetAlpha)
        v = RandomWeight(random);
    return c;
}

BlitContext Bind(BlitContext c, Planes& planes)
{
    c.sourceColor = planes.sourceColor.data();
    c.sourceAlpha = planes.sourceAlpha.data();
    c.targetColor = planes.targetColor.data();
    c.targetAlpha = planes.targetAlpha.data();
    return c;
}

TEST(BlitKernels, EveryOperationInEveryTransformationMatchesThePerPixelRule)
{
    std::mt19937 random(1234);
    for (int operation = 0; operation < BlitOperation_Count; ++operation) {
        for (int t = 0; t < Transformation_Count; ++t) {
            for (int round = 0; round < 60; ++round) {
                Planes fast;
                const BlitContext shape = RandomContext(random, t, fast);
                Planes expected = fast;
                GetBlitKernel(BlitOperation(operation), t)(Bind(shape, fast));
                const BlitContext reference = Bind(shape, expected);
                for (int j = 0; j < shape.height; ++j) {
                    for (int i = 0; i < shape.width; ++i) {
                        ReferencePixel(BlitOperation(operation),
                                       reference,
                                       ReferenceSourceEntry(shape, t, i, j),
                                       size_t((shape.targetY + j) * shape.targetPitch + shape.targetX + i));
                    }
                }
                ASSERT_EQ(fast.targetColor, expected.targetColor) << "operation " << operation << " t " << t;
                ASSERT_EQ(fast.targetAlpha, expected.targetAlpha) << "operation " << operation << " t " << t;
            }
        }
    }
}

TEST(BlitKernels, FillsMatchThePerPixelRule)
{
    struct Fill {
        BlitKernel kernel;
        uint16_t (*color)(uint16_t target, const BlitContext& c);
        uint8_t (*alpha)(uint8_t target, const BlitContext& c);
    };
    const Fill fills[] = {
        {&ColorFillKernel, [](uint16_t, const BlitContext& c) { return c.color; }, nullptr},
        {&ColorBlendFillKernel,
         [](uint16_t d, const BlitContext& c) { return ReferenceBlend(d, c.color, c.alpha); },
         nullptr},
        {&AlphaFillKernel, nullptr, [](uint8_t, const BlitContext& c) { return c.alpha; }},
        {&AlphaMaxFillKernel, nullptr, [](uint8_t d, const BlitContext& c) { return std::max(d, c.alpha); }},
    };
    std::mt19937 random(99);
    for (const Fill& fill : fills) {
        for (int round = 0; round < 300; ++round) {
            Planes fast;
            const BlitContext shape = RandomContext(random, 0, fast);
            Planes expected = fast;
            fill.kernel(Bind(shape, fast));
            for (int j = 0; j < shape.height; ++j) {
                for (int i = 0; i < shape.width; ++i) {
                    const size_t t = size_t((shape.targetY + j) * shape.targetPitch + shape.targetX + i);
                    if (fill.color) {
                        expected.targetColor[t] = fill.color(expected.targetColor[t], shape);
                    } else {
                        expected.targetAlpha[t] = fill.alpha(expected.targetAlpha[t], shape);
                    }
                }
            }
            ASSERT_EQ(fast.targetColor, expected.targetColor);
            ASSERT_EQ(fast.targetAlpha, expected.targetAlpha);
        }
    }
}

TEST(BlitKernels, RotationByNinetyWalksColumnsBottomUp)
{
    // A 2 x 3 source drawn turned into a 3 x 2 region.
    const uint16_t source[] = {
        0x00,
        0x10, // row 0
        0x01,
        0x11, // row 1
        0x02,
        0x12, // row 2
    };
    uint16_t target[6] = {};
    BlitContext c;
    c.sourceColor = source;
    c.targetColor = target;
    c.sourcePitch = 2;
    c.sourceHeight = 3;
    c.targetPitch = 3;
    c.width = 3;
    c.height = 2;
    GetBlitKernel(BlitOperation_PlainCopy, Transformation_Rotate90)(c);
    const uint16_t expected[] = {0x02, 0x01, 0x00, 0x12, 0x11, 0x10};
    EXPECT_TRUE(std::equal(std::begin(target), std::end(target), std::begin(expected)));
}

TEST(BlitKernels, OddWidthColourFillStopsAtTheRegion)
{
    uint16_t target[4 * 3];
    std::fill(std::begin(target), std::end(target), 0x1111);
    BlitContext c;
    c.color = 0xABCD;
    c.targetColor = target;
    c.targetPitch = 4;
    c.targetX = 1;
    c.width = 3;
    c.height = 2;
    ColorFillKernel(c);
    const uint16_t expected[] = {
        0x1111, 0xABCD, 0xABCD, 0xABCD, 0x1111, 0xABCD, 0xABCD, 0xABCD, 0x1111, 0x1111, 0x1111, 0x1111};
    EXPECT_TRUE(std::equal(std::begin(target), std::end(target), std::begin(expected)));
}

// Rows are filled by wide stores, aligned after the first, with a last
// store that may overlap: every length around the store sizes, from every
// alignment a row of pixels can have, writes exactly its pixels.
TEST(BlitKernels, ColourFillOfAnyLengthWritesExactlyItsPixels)
{
    const size_t counts[] = {0, 1, 15, 16, 17, 31, 33, 63, 64, 65, 80, 1001, 626 * 596};
    for (size_t count : counts) {
        for (size_t offset = 0; offset < 16; ++offset) {
            std::vector<uint16_t> row(count + 32, 0x1111);
            FillColorRow(row.data() + offset, count, 0xABCD);
            std::vector<uint16_t> expected(count + 32, 0x1111);
            std::fill_n(expected.begin() + ptrdiff_t(offset), count, 0xABCD);
            ASSERT_EQ(row, expected) << count << " pixels from " << offset;
        }
    }
}

TEST(BlitKernels, UnknownOperationOrTransformationHasNoKernel)
{
    EXPECT_EQ(GetBlitKernel(BlitOperation_Count, 0), nullptr);
    EXPECT_EQ(GetBlitKernel(BlitOperation_PlainCopy, 6), nullptr);
    EXPECT_EQ(GetBlitKernel(BlitOperation_PlainCopy, -1), nullptr);
}

} // namespace
