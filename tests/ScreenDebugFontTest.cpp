#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ScreenDebugFont.h"

namespace {

constexpr uint16_t kPaper = 0x1234;
constexpr uint16_t kInk = 0xF81F;

using Glyph = std::array<const char*, 16>;

// The glyphs the cases draw, written out row by row ('#' is ink), so that
// the expected pictures do not come from the code under test.
const std::map<char, Glyph> kGlyphs = {
    {'4',
     {"........",
      "....#...",
      "...##...",
      "..#.#...",
      "..#.#...",
      ".#..#...",
      ".#..#...",
      "#...#...",
      "#...#...",
      "#######.",
      "....#...",
      "....#...",
      "....#...",
      "..####..",
      "........",
      "........"}},
    {'2',
     {"........",
      "...##...",
      "..#..#..",
      ".#....#.",
      ".##...#.",
      "......#.",
      ".....#..",
      "....#...",
      "....#...",
      "...#....",
      "..#.....",
      "..#...#.",
      ".#....#.",
      ".######.",
      "........",
      "........"}},
    {'W',
     {"........",
      "##...##.",
      "#.....#.",
      "#.....#.",
      "#.....#.",
      "#..#..#.",
      "#..#..#.",
      "#..#..#.",
      "#.#.#.#.",
      "#.#.#.#.",
      "#.#.#.#.",
      ".#...#..",
      ".#...#..",
      ".#...#..",
      "........",
      "........"}},
    {'~',
     {".##.....",
      "#..#..#.",
      "....##..",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........"}},
    {'\x7F',
     {"........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........"}},
};

// The picture a text should give: each drawn character's glyph at its
// 8-pixel step, clipped to the picture.
std::vector<uint16_t> Reference(int width, int height, int x, int y, const std::string& drawn)
{
    std::vector<uint16_t> pixels(size_t(width) * height, kPaper);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Glyph& glyph = kGlyphs.at(drawn[i]);
        for (int gy = 0; gy < 16; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                int px = x + int(i) * 8 + gx;
                int py = y + gy;
                if (px >= 0 && py >= 0 && px < width && py < height && glyph[gy][gx] == '#')
                    pixels[size_t(py) * width + px] = kInk;
            }
        }
    }
    return pixels;
}

// The sheet holds these glyphs where they belong, bit 0 of a word leftmost.
TEST(ScreenDebugFontGlyphs, SheetHoldsTheWrittenOutGlyphs)
{
    for (const auto& [character, glyph] : kGlyphs) {
        for (int y = 0; y < 16; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x)
                row += ScreenDebugFont::GlyphPixel(character, x, y) ? '#' : '.';
            EXPECT_EQ(row, glyph[y]) << "character " << int(character) << ", row " << y;
        }
    }
}

struct TextCase {
    const char* name;
    std::string text;
    int x, y;
    int width, height;
    std::string drawn; // what appears, in 8-pixel steps
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

const TextCase kTextCases[] = {
    {"TwoGlyphs", "42", 5, 5, 30, 24, "42"},
    {"ControlAndHighCharactersTakeNoPlace",
     "\x01"
     "4\t2\xC9",
     0,
     0,
     24,
     16,
     "42"},
    {"ClippedAtTheTopLeft", "W~", -3, -5, 12, 12, "W~"},
    {"ClippedAtTheBottomRight", "42", 6, 4, 12, 12, "42"},
    {"EntirelyOutside", "44", 40, 40, 12, 12, "44"},
    {"LastPrintableTakesItsPlace",
     "\x7F"
     "4",
     0,
     0,
     16,
     16,
     "\x7F"
     "4"},
};

class ScreenDebugFontTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(ScreenDebugFontTest, DrawsGlyphsClippedToThePicture)
{
    const TextCase& c = GetParam();
    std::vector<uint16_t> pixels(size_t(c.width) * c.height, kPaper);
    ScreenDebugFont::DrawText(pixels.data(), c.width, c.height, c.x, c.y, c.text.c_str(), kInk);
    EXPECT_TRUE(pixels == Reference(c.width, c.height, c.x, c.y, c.drawn));
}

std::string TextName(const ::testing::TestParamInfo<TextCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenDebugFontTest, ::testing::ValuesIn(kTextCases), TextName);

// The counter's digits must be legible: each one has ink, all differ, the
// space has none, and nothing answers outside a glyph or the sheet.
TEST(ScreenDebugFontGlyphs, DigitsAreDistinctAndTheSpaceIsBlank)
{
    std::vector<std::string> shapes;
    for (char digit = '0'; digit <= '9'; ++digit) {
        std::string shape;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x)
                shape += ScreenDebugFont::GlyphPixel(digit, x, y) ? '#' : '.';
        }
        EXPECT_NE(shape.find('#'), std::string::npos) << digit;
        for (const std::string& other : shapes)
            EXPECT_NE(shape, other) << digit;
        shapes.push_back(shape);
    }
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_FALSE(ScreenDebugFont::GlyphPixel(' ', x, y));
    }
    EXPECT_FALSE(ScreenDebugFont::GlyphPixel('8', 8, 0));
    EXPECT_FALSE(ScreenDebugFont::GlyphPixel('8', 0, 16));
    EXPECT_FALSE(ScreenDebugFont::GlyphPixel('8', -1, 0));
    EXPECT_FALSE(ScreenDebugFont::GlyphPixel(128, 0, 8));
    EXPECT_FALSE(ScreenDebugFont::GlyphPixel(31, 0, 8));
}

} // namespace
