#include "render/Bitmap_16bit.h"

#include <gtest/gtest.h>

TEST(Bitmap16bit, SizedBitmapHasAClearableColourPlaneOnly)
{
    Bitmap_16bit bitmap(7, 5);
    ASSERT_NE(bitmap.GetColorData(), nullptr);
    EXPECT_EQ(bitmap.GetAlphaData(), nullptr);
    EXPECT_EQ(bitmap.GetHPitch(), 7);
    EXPECT_EQ(bitmap.GetVPitch(), 5);
    EXPECT_EQ(bitmap.GetHOffset(), 0);
    EXPECT_EQ(bitmap.GetVOffset(), 0);
    for (int i = 0; i < 35; ++i) {
        bitmap.GetColorData()[i] = 0xABCD;
    }
    bitmap.Clear();
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(bitmap.GetColorData()[i], 0);
    }
    EXPECT_STREQ(bitmap.GetType().GetString(), "Bitmap_16bit");
}

TEST(Bitmap16bit, AbsurdSizesGiveAnEmptyBitmap)
{
    const int sizes[][2] = {{0, 10}, {-3, 4}, {65536, 65536}, {16384, 8193}};
    for (const auto& size : sizes) {
        Bitmap_16bit bitmap(size[0], size[1]);
        EXPECT_EQ(bitmap.GetColorData(), nullptr) << size[0] << " x " << size[1];
        EXPECT_EQ(bitmap.GetWidth(Transformation_None), 0);
        bitmap.Clear();
    }
}
