// The instruction-set kernels against the plain ones: every path this
// processor runs must draw every byte exactly as the scalar path does, in
// the region and (by leaving them alone) around it.

#include "render/BlitKernels.h"
#include "render/Rgb565.h"
#include "render/Transformation.h"
#include "tests/support/BlitPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const BlitKernelTable& Scalar()
{
    return *GetBlitKernelTable(BlitPath_Scalar);
}

// Colours at and next to the ends of every channel, then random ones.
std::vector<uint16_t> ColorSpread()
{
    std::vector<uint16_t> colors;
    const int fives[] = {0, 1, 15, 30, 31};
    const int sixes[] = {0, 1, 31, 62, 63};
    for (int r : fives) {
        for (int g : sixes) {
            for (int b : fives) {
                colors.push_back(uint16_t(r << 11 | g << 5 | b));
            }
        }
    }
    std::mt19937 random(3);
    while (colors.size() < 256) {
        colors.push_back(uint16_t(random()));
    }
    return colors;
}

// Source and target planes with a margin of untouched entries around the
// region, which must come out as they went in.
struct Planes {
    std::vector<uint16_t> sourceColor, targetColor;
    std::vector<uint8_t> sourceAlpha, targetAlpha;

    BlitContext Bind(BlitContext c)
    {
        c.sourceColor = sourceColor.data();
        c.sourceAlpha = sourceAlpha.data();
        c.targetColor = targetColor.data();
        c.targetAlpha = targetAlpha.data();
        return c;
    }
};

bool UsesOpacity(int operation)
{
    switch (operation) {
    case BlitOperation_OpacityCopy:
    case BlitOperation_TintedOpacityCopy:
    case BlitOperation_AlphaOpacityBlend:
    case BlitOperation_TintedAlphaOpacityBlend:
    case BlitOperation_MaskOpacity:
    case BlitOperation_AlphaMergeOpacity: return true;
    default: return false;
    }
}

bool UsesColor(int operation)
{
    switch (operation) {
    case BlitOperation_TintedCopy:
    case BlitOperation_TintedOpacityCopy:
    case BlitOperation_TintedAlphaBlend:
    case BlitOperation_TintedAlphaOpacityBlend:
    case BlitOperation_Mask:
    case BlitOperation_MaskOpacity: return true;
    default: return false;
    }
}

// Runs one operation on the scalar path and on each fast path, each on its
// own copy of the planes, and answers whether every entry of every plane
// agrees. The copies are kept from one case to the next: large frames are
// then copied, not allocated, each time.
class PathComparison {
public:
    ::testing::AssertionResult operator()(const std::vector<BlitPath>& paths, int operation, int t,
                                          const BlitContext& shape, const Planes& planes)
    {
        expected = planes;
        Scalar().operations[operation].byTransformation[t](expected.Bind(shape));
        for (BlitPath path : paths) {
            fast = planes;
            GetBlitKernelTable(path)->operations[operation].byTransformation[t](fast.Bind(shape));
            for (size_t i = 0; i < expected.targetColor.size(); ++i) {
                if (fast.targetColor[i] != expected.targetColor[i]) {
                    return ::testing::AssertionFailure()
                        << GetBlitPathName(path) << " operation " << operation << " t " << t
                        << " colour entry " << i << ": " << std::hex << fast.targetColor[i] << " instead of "
                        << expected.targetColor[i];
                }
            }
            for (size_t i = 0; i < expected.targetAlpha.size(); ++i) {
                if (fast.targetAlpha[i] != expected.targetAlpha[i]) {
                    return ::testing::AssertionFailure()
                        << GetBlitPathName(path) << " operation " << operation << " t " << t
                        << " alpha entry " << i << ": " << int(fast.targetAlpha[i]) << " instead of "
                        << int(expected.targetAlpha[i]);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    Planes expected;
    Planes fast;
};

TEST(BlitKernelPaths, EveryWeightWithEveryOpacityAndTint)
{
    const std::vector<BlitPath> paths = FastBlitPaths();
    if (paths.empty()) {
        GTEST_SKIP() << "this processor has only the scalar path";
    }
    // Each row has every source alpha once, under a different pairing of
    // source and target colours; target alphas run through every value too.
    const std::vector<uint16_t> spread = ColorSpread();
    const int rows = 24;
    BlitContext shape;
    shape.sourcePitch = 256;
    shape.sourceHeight = rows;
    shape.width = 256;
    shape.height = rows;
    shape.targetX = 2;
    shape.targetY = 1;
    shape.targetPitch = 256 + 5;
    Planes planes;
    planes.targetColor.assign(size_t(shape.targetPitch) * (rows + 2), 0x5AA5);
    planes.targetAlpha.assign(planes.targetColor.size(), 0x77);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < 256; ++x) {
            planes.sourceColor.push_back(spread[size_t(x + y * 37) % 256]);
            planes.sourceAlpha.push_back(uint8_t(x));
            const size_t t = size_t((y + 1) * shape.targetPitch + x + 2);
            planes.targetColor[t] = spread[size_t(x * 5 + y * 101) % 256];
            planes.targetAlpha[t] = uint8_t(x * 7 + y * 13);
        }
    }
    const uint16_t tints[] = {0x0000, 0xFFFE, 0xF800, 0x07E0, 0x001F, 0x8410, 0x7BEF, 0x5A3C};
    PathComparison sameAsScalar;
    for (int operation = 0; operation < BlitOperation_Count; ++operation) {
        for (int opacity = UsesOpacity(operation) ? 0 : 255; opacity <= 255; ++opacity) {
            for (uint16_t tint : tints) {
                BlitContext c = shape;
                c.alpha = uint8_t(opacity);
                c.color = UsesColor(operation) ? tint : 0xFFFF;
                ASSERT_TRUE(sameAsScalar(paths, operation, Transformation_None, c, planes))
                    << "opacity " << opacity << " tint " << std::hex << tint;
                if (!UsesColor(operation)) {
                    break;
                }
            }
        }
    }
}

// Alphas in spans of one value, as sprites have them, with single odd
// pixels: whole vectors of transparent or opaque pixels and mixed ones.
uint8_t SpanAlpha(std::mt19937& random, uint8_t& span, int& left)
{
    static const uint8_t thresholds[] = {0, 1, 2, 3, 128, 252, 253, 254, 255};
    if (left-- <= 0) {
        left = int(random() % 40);
        span = random() % 3 == 0 ? thresholds[random() % std::size(thresholds)] : (random() % 2 ? 0 : 255);
    }
    return random() % 16 == 0 ? uint8_t(random()) : span;
}

TEST(BlitKernelPaths, EveryRowLengthUnderEveryTransformation)
{
    const std::vector<BlitPath> paths = FastBlitPaths();
    if (paths.empty()) {
        GTEST_SKIP() << "this processor has only the scalar path";
    }
    std::mt19937 random(21);
    PathComparison sameAsScalar;
    for (int operation = 0; operation < BlitOperation_Count; ++operation) {
        for (int t = 0; t < Transformation_Count; ++t) {
            for (int width = 1; width <= 70; ++width) {
                // A region of width x height somewhere inside a larger source,
                // drawn somewhere inside a larger target.
                const bool turned = t == Transformation_Rotate90 || t == Transformation_Rotate270;
                BlitContext c;
                c.width = width;
                c.height = 1 + int(random() % 3);
                const int seenWidth = width + int(random() % 4);
                const int seenHeight = c.height + int(random() % 3);
                c.sourcePitch = turned ? seenHeight : seenWidth;
                c.sourceHeight = turned ? seenWidth : seenHeight;
                c.sourceX = int(random() % (seenWidth - width + 1));
                c.sourceY = int(random() % (seenHeight - c.height + 1));
                c.targetX = int(random() % 3);
                c.targetY = int(random() % 2);
                c.targetPitch = c.targetX + width + int(random() % 3);
                c.color = uint16_t(random());
                static const uint8_t opacities[] = {0, 2, 3, 100, 128, 252, 253, 254, 255};
                c.alpha = opacities[random() % std::size(opacities)];
                Planes planes;
                const size_t sourceEntries = size_t(c.sourcePitch) * size_t(c.sourceHeight);
                uint8_t span = 0;
                int left = 0;
                for (size_t i = 0; i < sourceEntries; ++i) {
                    planes.sourceColor.push_back(uint16_t(random()));
                    planes.sourceAlpha.push_back(SpanAlpha(random, span, left));
                }
                for (size_t i = 0; i < size_t(c.targetPitch) * size_t(c.targetY + c.height + 1); ++i) {
                    planes.targetColor.push_back(uint16_t(random()));
                    planes.targetAlpha.push_back(uint8_t(random()));
                }
                ASSERT_TRUE(sameAsScalar(paths, operation, t, c, planes)) << "width " << width;
            }
        }
    }
}

// A frame of sprites as the game draws them: soft-edged discs, so that
// about 40% of the alphas are up to 2, 40% from 253 and the rest between
// (kind 0), or every pixel between 3 and 252 (kind 1).
Planes FramePlanes(int width, int height, int kind)
{
    Planes planes;
    std::mt19937 random(8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double edge = 28.0 - std::hypot((x % 64) - 31.5, (y % 64) - 31.5);
            const double coverage = std::min(1.0, std::max(0.0, edge / 5.0));
            planes.sourceAlpha.push_back(kind == 0 ? uint8_t(std::lround(coverage * 255))
                                                   : uint8_t(3 + random() % 250));
            planes.sourceColor.push_back(uint16_t(random()));
            planes.targetColor.push_back(uint16_t(random()));
            planes.targetAlpha.push_back(uint8_t(random()));
        }
    }
    return planes;
}

TEST(BlitKernelPaths, WholeFramesUnderEveryTransformation)
{
    const std::vector<BlitPath> paths = FastBlitPaths();
    if (paths.empty()) {
        GTEST_SKIP() << "this processor has only the scalar path";
    }
    const int width = 626;
    const int height = 596;
    PathComparison sameAsScalar;
    for (int kind = 0; kind < 2; ++kind) {
        const Planes planes = FramePlanes(width, height, kind);
        if (kind == 0) {
            size_t low = 0;
            size_t high = 0;
            for (uint8_t a : planes.sourceAlpha) {
                low += a <= 2;
                high += a >= 253;
            }
            EXPECT_NEAR(double(low) / double(planes.sourceAlpha.size()), 0.4, 0.05);
            EXPECT_NEAR(double(high) / double(planes.sourceAlpha.size()), 0.4, 0.05);
        }
        for (int t = 0; t < Transformation_Count; ++t) {
            // The source is as large as the target, so a quarter turn draws
            // the square part that fits.
            BlitContext c;
            c.sourcePitch = c.targetPitch = width;
            c.sourceHeight = height;
            const bool turned = t == Transformation_Rotate90 || t == Transformation_Rotate270;
            c.width = turned ? height : width;
            c.height = height;
            c.color = 0xC618;
            c.alpha = 200;
            for (int operation = 0; operation < BlitOperation_Count; ++operation) {
                ASSERT_TRUE(sameAsScalar(paths, operation, t, c, planes)) << "kind " << kind;
            }
        }
    }
}

TEST(BlitKernelPaths, FillsOfEveryWeightAndRowLength)
{
    const std::vector<BlitPath> paths = FastBlitPaths();
    if (paths.empty()) {
        GTEST_SKIP() << "this processor has only the scalar path";
    }
    const std::vector<uint16_t> spread = ColorSpread();
    for (int width = 1; width <= 70; ++width) {
        Planes planes;
        BlitContext c;
        c.width = width;
        c.height = 2;
        c.targetX = 1;
        c.targetY = 1;
        c.targetPitch = width + 3;
        for (size_t i = 0; i < size_t(c.targetPitch) * 4; ++i) {
            planes.targetColor.push_back(spread[(i * 7) % 256]);
            planes.targetAlpha.push_back(uint8_t(i * 11));
        }
        for (int weight = 0; weight <= 255; ++weight) {
            c.alpha = uint8_t(weight);
            c.color = spread[size_t(weight)];
            for (BlitPath path : paths) {
                Planes expected = planes;
                Planes fast = planes;
                Scalar().colorBlendFill(expected.Bind(c));
                Scalar().alphaMaxFill(expected.Bind(c));
                GetBlitKernelTable(path)->colorBlendFill(fast.Bind(c));
                GetBlitKernelTable(path)->alphaMaxFill(fast.Bind(c));
                ASSERT_EQ(fast.targetColor, expected.targetColor)
                    << GetBlitPathName(path) << " width " << width << " weight " << weight;
                ASSERT_EQ(fast.targetAlpha, expected.targetAlpha)
                    << GetBlitPathName(path) << " width " << width << " weight " << weight;
            }
        }
    }
}

TEST(BlitKernelPaths, ScreenConversionsOfEveryColour)
{
    std::vector<uint16_t> every(65536);
    for (size_t i = 0; i < every.size(); ++i) {
        every[i] = uint16_t(i);
    }
    const uint16_t modulations[] = {0xFFFF, 0xFFFE, 0xF800, 0x07E0, 0x001F, 0x7BEF, 0x0000};
    const Rgb565RowKernel BlitKernelTable::*rows[] = {&BlitKernelTable::expandRow,
                                                      &BlitKernelTable::widenRow};
    for (BlitPath path : AllBlitPaths()) {
        const BlitKernelTable& kernels = *GetBlitKernelTable(path);
        for (uint16_t modulate : modulations) {
            std::vector<uint32_t> expanded(every.size());
            std::vector<uint32_t> widened(every.size());
            (kernels.*rows[0])(expanded.data(), every.data(), every.size(), modulate);
            (kernels.*rows[1])(widened.data(), every.data(), every.size(), modulate);
            for (size_t i = 0; i < every.size(); ++i) {
                const uint16_t c = modulate == 0xFFFF ? uint16_t(i) : Modulate565(uint16_t(i), modulate);
                const uint32_t r = c >> 11;
                const uint32_t g = (c >> 5) & 63;
                const uint32_t b = c & 31;
                ASSERT_EQ(expanded[i], 0xFF000000u | r << 19 | g << 10 | b << 3)
                    << GetBlitPathName(path) << " colour " << std::hex << i << " modulated by " << modulate;
                ASSERT_EQ(widened[i], (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2))
                    << GetBlitPathName(path) << " colour " << std::hex << i << " modulated by " << modulate;
            }
        }
        // Every length's last pixels, and nothing written after them.
        for (size_t count = 1; count <= 70; ++count) {
            for (auto row : rows) {
                std::vector<uint32_t> out(count + 8, 0xDEADBEEF);
                std::vector<uint32_t> expected = out;
                (kernels.*row)(out.data(), every.data() + 1000, count, 0xFFFF);
                (Scalar().*row)(expected.data(), every.data() + 1000, count, 0xFFFF);
                ASSERT_EQ(out, expected) << GetBlitPathName(path) << " count " << count;
            }
        }
    }
}

// One row of count entries of entryBytes bytes as literal runs of at most
// 127 pixels, drawn whole into target (the row and the words after it).
struct LiteralRow {
    std::vector<uint8_t> runs;
    PaletteStream stream;

    LiteralRow(const uint8_t* entries, size_t count, int entryBytes, std::vector<uint16_t>& target,
               const std::vector<uint16_t>& palette, uint8_t opacity, unsigned hole)
    {
        for (size_t at = 0; at < count; at += 127) {
            const size_t n = std::min<size_t>(127, count - at);
            runs.push_back(uint8_t(128 + n));
            runs.insert(runs.end(), entries + at * entryBytes, entries + (at + n) * entryBytes);
        }
        stream.runs = runs.data();
        stream.size = int32_t(runs.size());
        stream.rowLength = int(count);
        stream.window.color = target.data();
        stream.window.pitch = int64_t(count);
        stream.window.right = int64_t(count);
        stream.window.bottom = 1;
        stream.whole = true;
        stream.palette = palette.data();
        stream.opacity = opacity;
        stream.hole = hole;
    }
};

// Every index through every lane, the transparent one among them, with and
// without it meaning no pixel, copied and blended by an opacity, at every
// length a vector row ends in; nothing is written past the row.
TEST(BlitKernelPaths, PaletteOpaqueRunsOfEveryIndex)
{
    // Exactly 256 colours: a lookup past them reads outside the allocation,
    // which the sanitiser build reports.
    std::vector<uint16_t> palette = ColorSpread();
    palette.shrink_to_fit();
    ASSERT_EQ(palette.size(), 256u);
    std::vector<uint8_t> indices;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 256; ++i) {
            indices.push_back(uint8_t(round == 1 ? 255 - i : (i * 37 + round * 5) & 255));
        }
    }
    std::vector<uint16_t> targets(indices.size() + 8);
    for (size_t i = 0; i < targets.size(); ++i) {
        targets[i] = uint16_t(i * 40503u);
    }
    const size_t all = indices.size();
    const size_t lengths[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 97, 127, all};
    for (unsigned hole : {255u, 256u}) {
        for (uint8_t opacity : {255, 160, 2}) {
            for (BlitPath path : AllBlitPaths()) {
                for (size_t count : lengths) {
                    std::vector<uint16_t> out = targets;
                    std::vector<uint16_t> expected = targets;
                    const LiteralRow drawn(indices.data(), count, 1, out, palette, opacity, hole);
                    const LiteralRow reference(indices.data(), count, 1, expected, palette, opacity, hole);
                    GetBlitKernelTable(path)->paletteOpaqueRuns(drawn.stream);
                    Scalar().paletteOpaqueRuns(reference.stream);
                    ASSERT_EQ(out, expected) << GetBlitPathName(path) << " hole " << hole << " opacity "
                                             << int(opacity) << " count " << count;
                }
            }
            // The plain one against the rule itself.
            std::vector<uint16_t> out = targets;
            Scalar().paletteOpaqueRuns(
                LiteralRow(indices.data(), all, 1, out, palette, opacity, hole).stream);
            for (size_t i = 0; i < all; ++i) {
                const uint16_t color = palette[indices[i]];
                ASSERT_EQ(out[i],
                          indices[i] == hole   ? targets[i]
                              : opacity == 255 ? color
                                               : Blend565(targets[i], color, opacity))
                    << i;
            }
            ASSERT_EQ(out[all], targets[all]);
        }
    }
}

// Every index and every alpha through every lane, under no opacity and a
// few, at every length a vector row ends in; nothing is written past the row.
TEST(BlitKernelPaths, PaletteTranslucentRunsOfEveryIndexAndAlpha)
{
    std::vector<uint16_t> palette = ColorSpread();
    palette.shrink_to_fit();
    std::vector<uint8_t> pairs;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 256; ++i) {
            pairs.push_back(uint8_t(round == 0 ? i : i * 7 + round));
            pairs.push_back(uint8_t(round == 1 ? 255 - i : (i * 37 + round) & 255));
        }
    }
    std::vector<uint16_t> targets = ColorSpread();
    targets.resize(pairs.size() / 2 + 8);
    for (size_t i = 256; i < targets.size(); ++i) {
        targets[i] = uint16_t(i * 40503u);
    }
    const size_t all = pairs.size() / 2;
    const size_t lengths[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 97, 127, all};
    for (BlitPath path : AllBlitPaths()) {
        for (uint8_t opacity : {255, 254, 160, 3}) {
            for (size_t count : lengths) {
                std::vector<uint16_t> out = targets;
                std::vector<uint16_t> expected = targets;
                const LiteralRow drawn(pairs.data(), count, 2, out, palette, opacity, 256);
                const LiteralRow reference(pairs.data(), count, 2, expected, palette, opacity, 256);
                GetBlitKernelTable(path)->paletteTranslucentRuns(drawn.stream);
                Scalar().paletteTranslucentRuns(reference.stream);
                ASSERT_EQ(out, expected)
                    << GetBlitPathName(path) << " opacity " << int(opacity) << " count " << count;
            }
        }
    }
    // The plain one against the rule itself.
    for (uint8_t opacity : {255, 160}) {
        std::vector<uint16_t> out = targets;
        Scalar().paletteTranslucentRuns(LiteralRow(pairs.data(), all, 2, out, palette, opacity, 256).stream);
        for (size_t i = 0; i < all; ++i) {
            const unsigned alpha = pairs[2 * i];
            const unsigned weight = opacity == 255 ? alpha : alpha * opacity >> 8;
            ASSERT_EQ(out[i], Blend565(targets[i], palette[pairs[2 * i + 1]], weight)) << i;
        }
        ASSERT_EQ(out[all], targets[all]);
    }
}

TEST(BlitPath, TheEnvironmentChoosesAPathTheProcessorHas)
{
    const char* wanted = std::getenv("QUIBB_BLIT_PATH");
    if (!wanted) {
        GTEST_SKIP() << "QUIBB_BLIT_PATH is not set";
    }
    const BlitPath chosen = GetBlitPath();
    for (BlitPath path : AllBlitPaths()) {
        if (std::string(GetBlitPathName(path)) == wanted) {
            EXPECT_EQ(chosen, path);
            return;
        }
    }
    GTEST_SKIP() << "this processor cannot run " << wanted << "; it runs " << GetBlitPathName(chosen);
}

TEST(BlitPath, OnlyPathsTheProcessorHasCanBeChosen)
{
    const BlitPathScope restore;
    EXPECT_TRUE(SetBlitPath(BlitPath_Scalar));
    EXPECT_FALSE(SetBlitPath(BlitPath_Count));
    EXPECT_EQ(GetBlitPath(), BlitPath_Scalar);
    for (BlitPath path : AllBlitPaths()) {
        EXPECT_TRUE(SetBlitPath(path));
        EXPECT_EQ(GetBlitPath(), path);
    }
}

} // namespace
