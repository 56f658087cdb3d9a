#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageDecoders.h"
#include "render/cBitmapFont.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/OnDiskFixture.h"

namespace {

// The game's font as the game makes it, from a copy of data/Fonts/Font.png.
class GameFontTest : public OnDiskFixture {
protected:
    void SetUp() override
    {
        OnDiskFixture::SetUp();
        dir.WriteFile("Fonts/Font.png", ImageFiles::ReadGameData("Fonts/Font.png"));
        RegisterImageDecoders();
        font = new cBitmapFont("Fonts/Font.png", 48, 56, 2, 20, 60, 1);
    }
    void TearDown() override
    {
        delete font;
        OnDiskFixture::TearDown();
    }

    // The width the glyphs of a line cover, laid out as the game lays it out.
    int LineWidth(const char* text)
    {
        font->DrawText(nullptr, 313, 521, text, nullptr, 1, 2, 0, 0, 0);
        const TextLayoutItem* items = font->GetLayoutItems();
        int left = 1 << 30;
        int right = -(1 << 30);
        for (size_t i = 0; text[i]; ++i) {
            if (items[i].visible) {
                const cBitmapFont::Glyph box = font->GetGlyph(0, items[i].character);
                left = std::min(left, items[i].x);
                right = std::max(right, items[i].x + box.x2 - box.x1 + 1);
            }
        }
        return right - left;
    }

    ResourceManager resources;
    cBitmapFont* font = nullptr;
};

TEST_F(GameFontTest, MarkersSpaceAndOrdinaryLinesFitTheSpeechBubble)
{
    // The sheet's markers: cap height, x-height and base line of the face.
    EXPECT_LT(font->GetTopLine(), font->GetMiddleLine());
    EXPECT_LT(font->GetMiddleLine(), font->GetBaseLine());
    EXPECT_NE(font->GetTopLine(), 56 / 3);

    font->DrawText(nullptr, 0, 0, "a b!", nullptr, 0, 2, 0, 0, 0);
    const TextLayoutItem* items = font->GetLayoutItems();
    const cBitmapFont::Glyph bang = font->GetGlyph(0, '!');
    EXPECT_EQ(items[2].x - items[1].x, 20);
    EXPECT_EQ(items[3].width, bang.x2 - bang.x1 + 1 + 2);

    // The game draws lines without wrapping into a 560-pixel bubble.
    for (const char* line : {"I adore your sparkling eyes.",
                             "You brighten my whole world.",
                             "What a wonderful thing to say",
                             "How was your day?"}) {
        EXPECT_LE(LineWidth(line), 560) << line;
    }
}

// FNV-1a over the colour words of the target.
uint64_t PictureHash(Bitmap_16bit& picture)
{
    uint64_t hash = 14695981039346656037ull;
    const int count = picture.GetHPitch() * picture.GetVPitch();
    const uint16_t* colors = picture.GetColorData();
    for (int i = 0; i < count; ++i) {
        for (int shift : {0, 8}) {
            hash = (hash ^ ((colors[i] >> shift) & 0xFF)) * 1099511628211ull;
        }
    }
    return hash;
}

// Any change to measuring, layout or drawing of the game's font, or to the
// sheet, shows here. After a change made on purpose, look at the lines
// (qbbtool text) before taking the new hash.
TEST_F(GameFontTest, ALineOfTheGameMatchesItsPicture)
{
    Bitmap_16bit target(626, 120);
    target.Fill(0x7BEF, 255);
    font->SetLayerColor(0, 0, 0, 0, 1);
    font->DrawText(&target, 313, 40, "How was your day? AV Ta.", nullptr, 1, 2, 0, 0, 0);
    font->SetLayerColor(0, 1, 1, 1, 1);
    font->DrawText(&target, 313, 90, "Kind words, {braces} & 42!", nullptr, 1, 2, 0, 0, 0);
    EXPECT_EQ(PictureHash(target), 14261593319785680385ull);
}

} // namespace
