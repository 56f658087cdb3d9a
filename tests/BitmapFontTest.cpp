#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageDecoders.h"
#include "render/TextLayoutModifier.h"
#include "render/cBitmapFont.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/OnDiskFixture.h"

namespace {

constexpr int kCellWidth = 20;
constexpr int kCellHeight = 48;
constexpr int kLetterSpacing = 2;
constexpr int kSpaceWidth = 6;
constexpr int kLineHeight = 50;
constexpr uint16_t kMarker = 0xF81F;
constexpr uint16_t kWhite = 0xFFFF;

// A glyph sheet drawn pixel by pixel and saved as an engine bitmap file with
// colour and alpha.
class Sheet {
public:
    explicit Sheet(int layers)
        : width(16 * kCellWidth)
        , height(6 * kCellHeight * layers)
        , colors(size_t(width) * height, 0)
        , alphas(size_t(width) * height, 0)
    { }

    // Fills cell-relative rows and columns (inclusive) of a character's cell.
    void Fill(int character, int layer, int x1, int y1, int x2, int y2, uint16_t color = kWhite)
    {
        const int cell = character - 32;
        const int left = (cell % 16) * kCellWidth;
        const int top = (6 * layer + cell / 16) * kCellHeight;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                Set(left + x, top + y, color);
            }
        }
    }

    void Set(int x, int y, uint16_t color)
    {
        colors[size_t(y) * width + x] = color;
        alphas[size_t(y) * width + x] = 255;
    }

    std::string File() const
    {
        ByteWriter section;
        section.Int32(width).Int32(height);
        for (uint16_t c : colors) {
            section.UInt16(c);
        }
        for (uint8_t a : alphas) {
            section.Byte(a);
        }
        return BitmapFiles::File("QBB16BAL", 0, 1, section.bytes);
    }

private:
    int width;
    int height;
    std::vector<uint16_t> colors;
    std::vector<uint8_t> alphas;
};

// The small font of most tests, on a 20 x 48 cell with markers at rows 10,
// 25 and 40. Glyph shapes, in cell rows and columns:
//   "!"  a bar 3 wide, rows 20..39
//   "H"  a block 10 wide, rows 20..39
//   "T"  an arm 10 wide on rows 20..21 over a stem in columns 8..9 (4 from
//        the arm's right end), down to row 39
//   "."  a 3 x 3 dot on rows 37..39
// A "." after a "T" can tuck under the arm by the stem's gap.
Sheet SmallSheet()
{
    Sheet sheet(1);
    sheet.Set(0, 10, kMarker);
    sheet.Set(0, 25, kMarker);
    sheet.Set(0, 40, kMarker);
    sheet.Fill('!', 0, 8, 20, 10, 39);
    sheet.Fill('H', 0, 4, 20, 13, 39);
    sheet.Fill('T', 0, 4, 20, 13, 21);
    sheet.Fill('T', 0, 8, 22, 9, 39);
    sheet.Fill('.', 0, 5, 37, 7, 39);
    return sheet;
}

class BitmapFontTest : public OnDiskFixture {
protected:
    void SetUp() override
    {
        OnDiskFixture::SetUp();
        RegisterImageDecoders();
    }

    cBitmapFont* MakeFont(const Sheet& sheet, int layers = 1)
    {
        dir.WriteFile("Fonts/Small.qbb", sheet.File());
        return new cBitmapFont(
            "Fonts/Small.qbb", kCellWidth, kCellHeight, kLetterSpacing, kSpaceWidth, kLineHeight, layers);
    }

    ResourceManager resources;
};

TEST_F(BitmapFontTest, MeasuresBoxesReferenceLinesAndHidesTheMarkerColour)
{
    Sheet sheet = SmallSheet();
    // A stray pixel of the marker colour inside a glyph is hidden with the markers.
    sheet.Fill('H', 0, 4, 30, 4, 30, kMarker);
    std::unique_ptr<cBitmapFont> font(MakeFont(sheet));

    EXPECT_EQ(font->GetTopLine(), 10);
    EXPECT_EQ(font->GetMiddleLine(), 25);
    EXPECT_EQ(font->GetBaseLine(), 40);
    EXPECT_EQ(font->GetCenterLine(), 25);

    // "!" is cell 1: columns 20..39 of the first cell row.
    const cBitmapFont::Glyph bang = font->GetGlyph(0, '!');
    EXPECT_EQ((std::vector<int>{bang.x1, bang.y1, bang.x2, bang.y2}), (std::vector<int>{28, 20, 30, 39}));
    // "A" has no pixels: its box is the bottom-right pixel of cell 33.
    const cBitmapFont::Glyph empty = font->GetGlyph(0, 'A');
    EXPECT_EQ(
        (std::vector<int>{empty.x1, empty.y1, empty.x2, empty.y2}),
        (std::vector<int>{2 * kCellWidth - 1, 3 * kCellHeight - 1, 2 * kCellWidth - 1, 3 * kCellHeight - 1}));
    EXPECT_EQ(font->GetGlyph(0, ' ').x2, 0);
    EXPECT_EQ(font->GetGlyph(1, '!').x2, 0);

    BitmapStripRef shared;
    LoadBitmapStrip("Fonts/Small.qbb", shared, 1, Transformation_None);
    Bitmap* picture = shared.GetCel(0);
    for (int row : {10, 25, 40}) {
        EXPECT_EQ(picture->GetPixelAlpha(0, row, Transformation_None), 0) << row;
    }
    const int hLeft = ('H' - 32) % 16 * kCellWidth;
    const int hTop = ('H' - 32) / 16 * kCellHeight;
    EXPECT_EQ(picture->GetPixelAlpha(hLeft + 4, hTop + 30, Transformation_None), 0);
    EXPECT_EQ(picture->GetPixelAlpha(hLeft + 5, hTop + 30, Transformation_None), 255);
    ReleaseBitmapStrip(shared);
}

TEST_F(BitmapFontTest, KerningPullsGlyphsTogetherUntilTheirClosestRowsTouch)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    // The dot moves under the arm by the 4 columns the stem stands back.
    EXPECT_EQ(font->GetKerning('T', '.'), -4);
    // Straight sides that face each other on the same rows cannot come closer.
    EXPECT_EQ(font->GetKerning('H', 'H'), 0);
    EXPECT_EQ(font->GetKerning('H', '!'), 0);
    EXPECT_EQ(font->GetKerning('T', ' '), 0);

    font->DrawText(nullptr, 0, 0, "T.", nullptr, 0, 3, 0, 0, 0);
    EXPECT_EQ(font->GetLayoutItems()[1].x, 10 + kLetterSpacing - 4);
}

TEST_F(BitmapFontTest, AMarkerlessSheetUsesDefaultLinesAndKeepsItsBlackPixels)
{
    Sheet sheet(1);
    sheet.Fill('!', 0, 8, 20, 10, 39, 0x0000);
    std::unique_ptr<cBitmapFont> font(MakeFont(sheet));
    EXPECT_EQ(font->GetTopLine(), kCellHeight / 3);
    EXPECT_EQ(font->GetMiddleLine(), kCellHeight / 2);
    EXPECT_EQ(font->GetBaseLine(), 2 * (kCellHeight / 3));
    EXPECT_EQ(font->GetCenterLine(), (kCellHeight / 3 + 2 * (kCellHeight / 3)) / 2);

    Bitmap_16bit target(40, 60);
    target.Fill(kWhite, 255);
    font->DrawText(&target, 0, 0, "!", nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(target.GetPixelColor(1, 10, Transformation_None), 0x0000);
}

TEST_F(BitmapFontTest, AMissingImageDrawsNothing)
{
    cBitmapFont font("Fonts/Missing.png", 48, 56, 2, 20, 60, 1);
    const cBitmapFont::Glyph a = font.GetGlyph(0, 'A');
    EXPECT_EQ(a.x1, a.x2);
    EXPECT_EQ(a.y1, a.y2);
    Bitmap_16bit target(100, 100);
    target.Fill(0x1234, 255);
    font.DrawText(&target, 50, 50, "Hello", nullptr, 1, 2, 0, 0, 0);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(target.GetPixelColor(x, y, Transformation_None), 0x1234);
        }
    }
}

TEST_F(BitmapFontTest, PenAdvancesAndLineAlignment)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    const TextLayoutItem* items = font->GetLayoutItems();

    font->DrawText(nullptr, 100, 0, " !H\001", nullptr, 0, 3, 0, 0, 0);
    EXPECT_EQ(items[1].x - items[0].x, kSpaceWidth);
    EXPECT_EQ(items[2].x - items[1].x, 3 + kLetterSpacing);
    EXPECT_EQ(items[3].x - items[2].x, 10 + kLetterSpacing);
    EXPECT_FALSE(items[0].visible);
    EXPECT_TRUE(items[1].visible);
    EXPECT_FALSE(items[3].visible);

    // "H" is 12 wide with its spacing: centred on 313 it starts 6 before.
    const struct {
        int alignment;
        int expectedX;
    } cases[] = {{0, 313}, {1, 313 - 12 / 2}, {2, 313 - 12}, {3, 313}, {9, 313}};
    for (const auto& c : cases) {
        font->DrawText(nullptr, 313, 0, "H", nullptr, c.alignment, 3, 0, 0, 0);
        EXPECT_EQ(items[0].x, c.expectedX) << c.alignment;
    }
}

TEST_F(BitmapFontTest, AnchorsPlaceAReferenceLineOnY)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    // The "!" box starts at cell row 20; each anchor puts one of rows 10,
    // 25, 25 and 40 of the cell on y = 100.
    const struct {
        int anchor;
        int boxTop;
    } cases[] = {{0, 110}, {1, 95}, {2, 95}, {3, 80}, {-1, 80}};
    for (const auto& c : cases) {
        font->DrawText(nullptr, 0, 100, "!", nullptr, 0, c.anchor, 0, 0, 0);
        EXPECT_EQ(font->GetLayoutItems()[0].y, c.boxTop) << c.anchor;
    }
}

TEST_F(BitmapFontTest, WrappingBreaksAtSpacesInsideLongWordsAndAtCarriageReturns)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    const TextLayoutItem* items = font->GetLayoutItems();
    // Each "H" advances 12, a space 6.
    const struct {
        const char* text;
        int wrapWidth;
        std::vector<int> lines;
        std::vector<int> xs;
    } cases[] = {
        // The first word alone overflows: the break comes before the
        // character that does not fit.
        {"HHHHHH", 40, {0, 0, 0, 1, 1, 1}, {0, 12, 24, 0, 12, 24}},
        // The space that broke the line starts no line.
        {"HH HH", 30, {0, 0, 1, 1, 1}, {0, 12, 24, 0, 12}},
        {"HH\rH", 1000, {0, 0, 1, 1}, {0, 12, 24, 0}},
        // Without wrapping a carriage return is a space.
        {"HH\rH", 0, {0, 0, 0, 0}, {0, 12, 24, 30}},
    };
    for (const auto& c : cases) {
        font->DrawText(nullptr, 0, 0, c.text, nullptr, 0, 3, c.wrapWidth, 0, 0);
        std::vector<int> lines;
        std::vector<int> xs;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            lines.push_back(items[i].line);
            xs.push_back(items[i].x);
            if (items[i].visible) {
                EXPECT_EQ(items[i].y, items[i].line * kLineHeight - 20) << c.text << " " << i;
            }
        }
        EXPECT_EQ(lines, c.lines) << c.text << " " << c.wrapWidth;
        EXPECT_EQ(xs, c.xs) << c.text << " " << c.wrapWidth;
    }

    // Wrapped lines are centred one by one.
    font->DrawText(nullptr, 100, 0, "HHH H", nullptr, 1, 3, 40, 0, 0);
    EXPECT_EQ(items[0].x, 100 - 36 / 2);
    EXPECT_EQ(items[4].x, 100 - 12 / 2);
}

TEST_F(BitmapFontTest, BlockAndVerticalAlignmentMoveTheWholeText)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    const TextLayoutItem* items = font->GetLayoutItems();
    // Two lines, "HHH" and "H", each starting at x = 100.
    const struct {
        int block;
        int vertical;
        int firstX;
        int firstLineY;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, 100, 0},
        {2, 0, 100 - 36 / 2, 0},
        {3, 0, 100 - 36, 0},
        {0, 1, 0, 200},
        {0, 2, 0, 200 - kLineHeight / 2},
        {0, 3, 0, 200 - kLineHeight},
        {7, 7, 0, 0},
    };
    for (const auto& c : cases) {
        font->DrawText(nullptr, 100, 200, "HHH H", nullptr, 0, 3, 40, c.block, c.vertical);
        const int shiftX = c.block == 0 || c.block == 7 ? 100 : 0;
        EXPECT_EQ(items[0].x - shiftX, c.firstX) << c.block << c.vertical;
        const int shiftY = c.vertical == 0 || c.vertical == 7 ? 200 : 0;
        EXPECT_EQ(items[0].y + 20 - shiftY, c.firstLineY) << c.block << c.vertical;
        EXPECT_EQ(items[4].y - items[0].y, kLineHeight);
    }
}

// Hides every second glyph.
class HideEverySecond : public TextLayoutModifier {
public:
    void ModifyLayout(TextLayoutItem* items, int count) override
    {
        for (int i = 1; i < count; i += 2) {
            items[i].visible = false;
        }
    }
};

TEST_F(BitmapFontTest, DrawsEachGlyphBoxInTheLayerColourThroughTheModifier)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    font->SetLayerColor(0, 0, 0, 0, 1);
    Bitmap_16bit target(80, 60);
    auto drawnColumns = [&](const char* text, TextLayoutModifier* modifier) {
        target.Fill(kWhite, 255);
        font->DrawText(&target, 10, 50, text, modifier, 0, 3, 0, 0, 0);
        std::string columns;
        for (int x = 0; x < 80; ++x) {
            columns += target.GetPixelColor(x, 40, Transformation_None) == 0 ? '#' : '.';
        }
        // The boxes hang from the base line: rows 30..49 hold them.
        EXPECT_EQ(target.GetPixelColor(11, 29, Transformation_None), kWhite);
        EXPECT_EQ(target.GetPixelColor(11, 50, Transformation_None), kWhite);
        return columns;
    };
    EXPECT_EQ(drawnColumns("!H!", nullptr),
              std::string(10, '.') + "###.." + std::string(10, '#') + ".." + "###" + std::string(50, '.'));
    HideEverySecond modifier;
    EXPECT_EQ(drawnColumns("!H!", &modifier),
              std::string(10, '.') + "###.." + std::string(10, '.') + ".." + "###" + std::string(50, '.'));
    EXPECT_EQ(drawnColumns("", nullptr), std::string(80, '.'));
    EXPECT_EQ(drawnColumns(nullptr, nullptr), std::string(80, '.'));
}

TEST_F(BitmapFontTest, LaterLayersDrawUnderEarlierOnesAtTheirOwnOffsets)
{
    Sheet sheet(2);
    sheet.Fill('!', 0, 8, 20, 10, 39);
    // Layer 1: a shadow one pixel right and one down.
    sheet.Fill('!', 1, 9, 21, 11, 40);
    std::unique_ptr<cBitmapFont> font(MakeFont(sheet, 2));
    const cBitmapFont::Glyph shadow = font->GetGlyph(1, '!');
    EXPECT_EQ(shadow.xOffset, 1);
    EXPECT_EQ(shadow.yOffset, 1);

    font->SetLayerColor(0, 1, 0, 0, 1);
    font->SetLayerColor(1, 0, 0, 1, 1);
    Bitmap_16bit target(20, 40);
    target.Fill(0x0000, 255);
    font->DrawText(&target, 5, 30, "!", nullptr, 0, 3, 0, 0, 0);
    // Columns 4..9 of a row: 0 background, 1 red, 2 blue.
    auto row = [&](int y) {
        std::string colours;
        for (int x = 4; x < 10; ++x) {
            const uint16_t c = target.GetPixelColor(x, y, Transformation_None);
            colours += char('0' + ((c >> 11) ? 1 : 0) + ((c & 0x1F) ? 2 : 0));
        }
        return colours;
    };
    // Without markers the base line is row 32 of the cell: the glyph takes
    // rows 18..37, its shadow 19..38.
    EXPECT_EQ(row(17), "000000");
    EXPECT_EQ(row(18), "011100");
    EXPECT_EQ(row(20), "011120");
    EXPECT_EQ(row(38), "002220");
}

TEST_F(BitmapFontTest, LayerColoursConvertAndStartWhiteAndOpaque)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    EXPECT_EQ(font->GetLayerColor(0), 0xFFFF);
    EXPECT_EQ(font->GetLayerAlpha(0), 255);
    const float nan = std::nanf("");
    const struct {
        float r, g, b, a;
        uint16_t color;
        uint8_t alpha;
    } cases[] = {
        {0, 0, 0, 1, 0x0000, 255},
        {1, 1, 1, 1, 0xFFFF, 255},
        // 15.5 and 31.5 round to even; 127.5 truncates.
        {0.5f, 0.5f, 0.5f, 0.5f, (16 << 11) | (32 << 5) | 16, 127},
        // Colours clamp; alpha keeps the low 8 bits of 510 and of -255.
        {2, -1, nan, 2, 0xF800, 254},
        {0, 0, 0, -1, 0x0000, 1},
        {0, 0, 0, nan, 0x0000, 0},
        {0, 0, 0, 1e30f, 0x0000, 0},
    };
    for (const auto& c : cases) {
        font->SetLayerColor(0, c.r, c.g, c.b, c.a);
        EXPECT_EQ(font->GetLayerColor(0), c.color) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(font->GetLayerAlpha(0), c.alpha) << c.a;
    }
    font->SetLayerColor(1, 1, 1, 1, 1);
    font->SetLayerColor(-1, 1, 1, 1, 1);
    EXPECT_EQ(font->GetLayerColor(0), 0x0000);
}

TEST_F(BitmapFontTest, LongTextsGrowTheItems)
{
    std::unique_ptr<cBitmapFont> font(MakeFont(SmallSheet()));
    const std::string text(300, 'H');
    font->DrawText(nullptr, 0, 0, text.c_str(), nullptr, 0, 3, 0, 0, 0);
    EXPECT_EQ(font->GetLayoutItems()[299].x, 299 * 12);
}

} // namespace
