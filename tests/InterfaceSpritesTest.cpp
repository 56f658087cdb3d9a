#include <gtest/gtest.h>

#include "game/cManualRenderSprite.h"
#include "game/cTileset.h"
#include "game/cWindow.h"
#include "render/Bitmap_16bit.h"
#include "tests/support/SpriteScene.h"

namespace {

using InterfaceSpritesTest = SpriteScene;

TEST_F(InterfaceSpritesTest, TheSystemsPassNeverDrawsAManualSprite)
{
    cManualRenderSprite sprite;
    Give(sprite, {Solid(2, 2, 0xFFFF)});
    spriteSystem->Render(&target);
    int x = 0;
    int y = 0;
    FirstDrawn(x, y);
    EXPECT_EQ(x, -1);
}

TEST_F(InterfaceSpritesTest, RenderAtDrawsAtThePlaceGivenAndLeavesTheSpriteThere)
{
    Bitmap_16bit backBuffer(626, 596);
    backBuffer.Clear();
    cManualRenderSprite sprite;
    Give(sprite, {Solid(2, 2, 1), Solid(2, 2, 2)});
    sprite.RenderAt(37, 446, &backBuffer);
    EXPECT_EQ(backBuffer.GetPixelColor(37, 446, Transformation_None), 1);
    EXPECT_EQ(backBuffer.GetPixelColor(38, 447, Transformation_None), 1);
    EXPECT_EQ(backBuffer.GetPixelColor(36, 446, Transformation_None), 0);
    EXPECT_EQ(sprite.GetX(), 37.0f);
    EXPECT_EQ(sprite.GetY(), 446.0f);

    // The cel form sets the cel, and the origin and alpha still count.
    sprite.SetOrigin(1, 1);
    sprite.RenderAt(10, 10, 1, &backBuffer);
    EXPECT_EQ(sprite.GetCel(), 1.0f);
    EXPECT_EQ(backBuffer.GetPixelColor(9, 9, Transformation_None), 2);
    EXPECT_EQ(backBuffer.GetPixelColor(10, 10, Transformation_None), 2);
    EXPECT_EQ(backBuffer.GetPixelColor(11, 11, Transformation_None), 0);

    sprite.SetVisible(false);
    sprite.RenderAt(100, 100, &backBuffer);
    EXPECT_EQ(backBuffer.GetPixelColor(100, 100, Transformation_None), 0);
}

// A 4 x 3 sheet of 16 x 16 tiles, each tile one colour: 1 + column + 4 * row.
TEST_F(InterfaceSpritesTest, ATilesetDrawsOneTileOfFrameZero)
{
    cTileset tiles(16, 16);
    Bitmap* sheet = Solid(64, 48, 0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            sheet->Fill(
                column * 16, row * 16, column * 16 + 15, row * 16 + 15, uint16_t(1 + column + 4 * row), 255);
        }
    }
    Give(tiles, {sheet, Solid(64, 48, 0xFFFF)});
    tiles.SetCel(1); // the sprite's own cel, place and tint play no part
    tiles.SetColor(0);
    tiles.SetPosition(30, 30);
    tiles.DrawTile(&target, 5, 7, 2, 1, 255, 0xFFFF);
    EXPECT_EQ(At(5, 7), 1 + 2 + 4);
    EXPECT_EQ(At(20, 22), 1 + 2 + 4);
    EXPECT_EQ(At(21, 22), 0);
    EXPECT_EQ(At(20, 23), 0);
    EXPECT_EQ(At(4, 7), 0);
    EXPECT_EQ(tiles.GetX(), 30.0f);

    // Beyond the sheet there is nothing to draw.
    target.Clear();
    tiles.DrawTile(&target, 0, 0, 4, 0, 255, 0xFFFF);
    tiles.DrawTile(&target, 0, 0, INT32_MAX, INT32_MIN, 255, 0xFFFF);
    int x = 0;
    int y = 0;
    FirstDrawn(x, y);
    EXPECT_EQ(x, -1);
}

TEST_F(InterfaceSpritesTest, AWindowOnlyMoves)
{
    cWindow window;
    Give(window, {Solid(4, 4, 0xFFFF)});
    window.RenderAt(3, 4, &target);
    EXPECT_EQ(window.GetX(), 3.0f);
    EXPECT_EQ(window.GetY(), 4.0f);
    int x = 0;
    int y = 0;
    FirstDrawn(x, y);
    EXPECT_EQ(x, -1);
}

} // namespace
