#include "render/BitmapStrip.h"
#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_Alpha.h"
#include "render/Rgb565.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MemoryAsset.h"
#include "tests/support/PlaneBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(AlphaBitmaps, AlphaOnlyBitmapPaintsTheDrawingColour)
{
    Bitmap_Alpha mask;
    MemoryAsset file(BitmapFiles::File(
        "QBBALPHA", 0, 0, ByteWriter().Int32(4).Int32(1).Byte(255).Byte(253).Byte(2).Byte(128).bytes));
    mask.Load(file.Get());
    PlaneBitmap target(4, 1, true, false);
    target.colors.assign(4, 0x001F);
    mask.Blit(&target, 0, 0, 0xF800, 255, Transformation_None);
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{0xF800, 0xF800, 0x001F, Blend565(0x001F, 0xF800, 128)}));
    EXPECT_EQ(mask.GetPixelColor(0, 0, 0), 0);
    EXPECT_EQ(mask.GetPixelAlpha(3, 0, 0), 128);
}

TEST(AlphaBitmaps, BlendingRaisesTheTargetAlpha)
{
    Bitmap_16bitAlpha source;
    MemoryAsset file(BitmapFiles::File("QBB16BAL",
                                       0,
                                       0,
                                       ByteWriter()
                                           .Int32(3)
                                           .Int32(1)
                                           .UInt16(0xFFFF)
                                           .UInt16(0xFFFF)
                                           .UInt16(0xFFFF)
                                           .Byte(100)
                                           .Byte(200)
                                           .Byte(255)
                                           .bytes));
    source.Load(file.Get());
    PlaneBitmap target(3, 1, true, true);
    target.alphas = {150, 150, 150};
    source.Blit(&target, 0, 0, 0xFFFF, 255, Transformation_None);
    EXPECT_EQ(target.alphas, (std::vector<uint8_t>{150, 200, 255}));
    EXPECT_EQ(target.colors[2], 0xFFFF);
    EXPECT_EQ(target.colors[1], Blend565(0, 0xFFFF, 200));
}

} // namespace
