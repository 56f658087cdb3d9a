#include "render/RunLengthEncoder.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/EncodedRuns.h"
#include "tests/support/PlaneBitmap.h"
#include "tests/support/ReferenceDrawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    const char* name;
    int width;
    int height;
    int colors;      // distinct colours drawn from
    int clearBorder; // rows and columns left transparent on every side
};

// Random pixels of a few colours, each alpha anything from transparent to
// opaque, and a transparent border that the stored area must leave out.
PlaneBitmap MakePicture(const Picture& p, std::mt19937& random)
{
    PlaneBitmap picture(p.width, p.height, true, true);
    picture.Randomize(random);
    for (uint16_t& c : picture.colors) {
        c = uint16_t(0x1234 * (random() % unsigned(p.colors)));
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (x < p.clearBorder || y < p.clearBorder || x >= p.width - p.clearBorder ||
                y >= p.height - p.clearBorder) {
                picture.alphas[size_t(y * p.width + x)] = 0;
            }
        }
    }
    return picture;
}

// What the picture draws onto a background, through the alpha kernels.
std::vector<uint16_t> DrawnBy(Bitmap& frame, int width, int height)
{
    PlaneBitmap target(width + 6, height + 4, true, false);
    for (size_t i = 0; i < target.colors.size(); ++i) {
        target.colors[i] = uint16_t(i * 77);
    }
    frame.Blit(&target, 3, 2, 0xFFFF, 255, 0);
    return target.colors;
}

const Picture kPictures[] = {
    {"one pixel", 1, 1, 1, 0},
    {"runs longer than 127 pixels", 300, 3, 2, 0},
    {"many short runs", 40, 30, 12, 3},
    {"nothing visible", 5, 5, 3, 3},
};

class RunLengthEncoderPictures : public ::testing::TestWithParam<Picture> { };

TEST_P(RunLengthEncoderPictures, BothClassesDrawExactlyAsThePictureItself)
{
    std::mt19937 random(7);
    const Picture& p = GetParam();
    PlaneBitmap picture = MakePicture(p, random);
    const std::vector<uint16_t> expected = DrawnBy(picture, p.width, p.height);

    RunLengthEncoder encoder(picture.colors.data(), picture.alphas.data(), p.width, p.height);
    EncodedRuns runs;
    ASSERT_TRUE(encoder.EncodeRLE8(false, runs)) << encoder.GetProblem();
    Bitmap_RLE8 rle8;
    rle8.SetRuns(runs);
    EXPECT_EQ(DrawnBy(rle8, p.width, p.height), expected);
    EXPECT_EQ(rle8.GetWidth(0), p.width);
    const bool visible = p.clearBorder * 2 < p.width;
    EXPECT_EQ(rle8.GetStoredX(), visible ? p.clearBorder : 0);
    EXPECT_EQ(rle8.GetStoredWidth(), visible ? p.width - 2 * p.clearBorder : 0);

    encoder.EncodeRLE16(runs);
    Bitmap_RLE16 rle16;
    rle16.SetRuns(runs);
    EXPECT_EQ(DrawnBy(rle16, p.width, p.height), expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, RunLengthEncoderPictures, ::testing::ValuesIn(kPictures),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// One-row or few-row pictures of opaque pixels with the given palette entries.
Bytes OpaqueStream(const std::vector<std::vector<uint16_t>>& rows)
{
    const int width = int(rows[0].size());
    std::vector<uint16_t> colors;
    for (const auto& row : rows) {
        colors.insert(colors.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> alphas(colors.size(), 255);
    RunLengthEncoder encoder(colors.data(), alphas.data(), width, int(rows.size()));
    EncodedRuns runs;
    EXPECT_TRUE(encoder.EncodeRLE8(false, runs));
    EXPECT_FALSE(runs.transparentIndex);
    EXPECT_TRUE(runs.translucent.empty());
    return runs.opaque;
}

std::vector<uint16_t> Repeated(uint16_t color, int count)
{
    return std::vector<uint16_t>(size_t(count), color);
}

std::vector<uint16_t> Distinct(int count)
{
    std::vector<uint16_t> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back(uint16_t(i));
    }
    return colors;
}

TEST(RunLengthEncoder, RunsSplitAt127PixelsAndAtRowEnds)
{
    // Colour c is palette entry c, the palette being sorted.
    EXPECT_EQ(OpaqueStream({Repeated(0, 127)}), (Bytes{127, 0}));
    EXPECT_EQ(OpaqueStream({Repeated(0, 128)}), (Bytes{127, 0, 128 + 1, 0}));
    EXPECT_EQ(OpaqueStream({Repeated(1, 16), Repeated(1, 16)}), (Bytes{16, 0, 16, 0}));

    Bytes literal127 = OpaqueStream({Distinct(127)});
    ASSERT_EQ(literal127.size(), 128u);
    EXPECT_EQ(literal127[0], 255);
    Bytes literal128 = OpaqueStream({Distinct(128)});
    ASSERT_EQ(literal128.size(), 130u);
    EXPECT_EQ(literal128[0], 255);
    EXPECT_EQ(literal128[128], 129);
    EXPECT_EQ(literal128[129], 127);

    // A literal gives way to a repeat of sixteen; shorter ones stay inside it.
    std::vector<uint16_t> row = {0, 1, 1, 1};
    const std::vector<uint16_t> fifteen = Repeated(2, 15);
    const std::vector<uint16_t> sixteen = Repeated(3, 16);
    row.insert(row.end(), fifteen.begin(), fifteen.end());
    row.insert(row.end(), sixteen.begin(), sixteen.end());
    row.push_back(4);
    Bytes expected = {128 + 19, 0, 1, 1, 1};
    expected.insert(expected.end(), 15, 2);
    expected.insert(expected.end(), {16, 3, 128 + 1, 4});
    EXPECT_EQ(OpaqueStream({row}), expected);
}

TEST(RunLengthEncoder, TranslucentPixelsGoToTheTranslucentStream)
{
    // Opaque, translucent at 100, transparent (its colour in no palette),
    // opaque: the opaque stream has "no pixel" (255) in the middle, the
    // translucent stream alpha 0 around its one pixel.
    const uint16_t colors[] = {0xF800, 0x07E0, 0x001F, 0xF800};
    const uint8_t alphas[] = {255, 100, 0, 255};
    RunLengthEncoder encoder(colors, alphas, 4, 1);
    EncodedRuns runs;
    ASSERT_TRUE(encoder.EncodeRLE8(false, runs));
    EXPECT_TRUE(runs.transparentIndex);
    EXPECT_EQ(runs.palette, (std::vector<uint16_t>{0x07E0, 0xF800}));
    EXPECT_EQ(runs.opaque, (Bytes{128 + 4, 1, 255, 255, 1}));
    EXPECT_EQ(runs.translucent, (Bytes{128 + 4, 0, 0, 100, 0, 0, 0, 0, 0}));
}

TEST(RunLengthEncoder, Rle16GapsLongerThanARowOrARecordTakeEmptyRecords)
{
    // 4 x 4 with pixels at 0, 3 and 13 (row 3, column 1). A skip may cross
    // one row end only: the gap of 9 pixels after pixel 3 takes a record of
    // no pixels that skips 7, then the record of pixel 13 skips 2.
    std::vector<uint16_t> colors(16, 0xABCD);
    std::vector<uint8_t> alphas(16, 0);
    alphas[0] = alphas[3] = alphas[13] = 255;
    RunLengthEncoder encoder(colors.data(), alphas.data(), 4, 4);
    EncodedRuns runs;
    encoder.EncodeRLE16(runs);
    Bitmap_RLE16 rle16;
    rle16.SetRuns(runs);
    PlaneBitmap target(4, 4, true, true);
    rle16.Decode(&target, 0, 0);
    EXPECT_EQ(target.alphas, alphas);
    EXPECT_EQ(runs.opaque.size(), 4u * 4 + 3 * 2);

    // A gap longer than a record's 65535 pixels, in one row.
    const int wide = 70000;
    std::vector<uint16_t> rowColors(wide, 0x1111);
    std::vector<uint8_t> rowAlphas(wide, 0);
    rowAlphas[0] = rowAlphas[wide - 1] = 200;
    RunLengthEncoder wideEncoder(rowColors.data(), rowAlphas.data(), wide, 1);
    wideEncoder.EncodeRLE16(runs);
    rle16.SetRuns(runs);
    PlaneBitmap wideTarget(wide, 1, true, true);
    rle16.Decode(&wideTarget, 0, 0);
    EXPECT_EQ(wideTarget.alphas, rowAlphas);
}

TEST(RunLengthEncoder, MoreThan255ColoursFailOrAreQuantised)
{
    // A smooth ramp of 512 colours in 2 pixels each.
    std::vector<uint16_t> colors;
    for (int i = 0; i < 1024; ++i) {
        colors.push_back(uint16_t(((i / 2) << 5) | ((i / 64) & 0x1F)));
    }
    std::vector<uint8_t> alphas(colors.size(), 255);
    RunLengthEncoder encoder(colors.data(), alphas.data(), 32, 32);
    EncodedRuns runs;
    EXPECT_FALSE(encoder.EncodeRLE8(false, runs));
    EXPECT_STREQ(encoder.GetProblem(),
                 "512 colours, more than the 255 of a run-length 8-bit frame's palette");

    ASSERT_TRUE(encoder.EncodeRLE8(true, runs));
    EXPECT_LE(runs.palette.size(), 255u);
    Bitmap_RLE8 rle8;
    rle8.SetRuns(runs);
    PlaneBitmap drawn(32, 32, true, true);
    rle8.Copy(&drawn, 0, 0, 0xFFFF, 0);
    EXPECT_EQ(drawn.alphas, alphas);
    std::set<uint16_t> used(drawn.colors.begin(), drawn.colors.end());
    EXPECT_LE(used.size(), 255u);
    for (size_t i = 0; i < colors.size(); ++i) {
        const int dr = int(drawn.colors[i] >> 11) - int(colors[i] >> 11);
        const int dg = int((drawn.colors[i] >> 5) & 0x3F) - int((colors[i] >> 5) & 0x3F);
        const int db = int(drawn.colors[i] & 0x1F) - int(colors[i] & 0x1F);
        ASSERT_LE(std::abs(dr) + std::abs(dg) + std::abs(db), 2) << "pixel " << i;
    }
}

} // namespace
