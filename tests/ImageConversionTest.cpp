// Images as the import leaves them: cels, transformations, and the crop
// bitmaps a strip is made of.

#include "render/Bitmap_16bit.h"
#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/MemoryAsset.h"
#include "tests/support/TgaBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Frees a strip and its frames.
struct StripDeleter {
    void operator()(BitmapStrip* strip) const
    {
        for (int i = 0; i < strip->GetCount(); ++i) {
            delete strip->Get(i);
        }
        delete strip;
    }
};
using StripPtr = std::unique_ptr<BitmapStrip, StripDeleter>;

class ImageConversion : public ::testing::Test {
protected:
    void SetUp() override { RegisterImageDecoders(); }
};

TEST_F(ImageConversion, CropKeepsTheBoxOfThePixelsWithAlpha)
{
    Image image(100, 60);
    image.SetPixel(10, 9, 0x01000000);
    image.SetPixel(29, 5, 0xFF000000);
    image.SetPixel(15, 14, 0x80FFFFFF);
    image.SetPixel(50, 50, 0x00FFFFFF); // white but transparent: outside the box
    StripPtr strip(CreateBitmapStrip(image));
    ASSERT_EQ(strip->GetCount(), 1);
    Bitmap* bitmap = strip->Get(0);
    EXPECT_EQ(bitmap->GetWidth(Transformation_None), 100);
    EXPECT_EQ(bitmap->GetHeight(Transformation_None), 60);
    EXPECT_EQ(bitmap->GetHOffset(), 10);
    EXPECT_EQ(bitmap->GetVOffset(), 5);
    EXPECT_EQ(bitmap->GetHPitch(), 20);
    EXPECT_EQ(bitmap->GetVPitch(), 10);
    EXPECT_EQ(bitmap->GetPixelAlpha(15, 14, Transformation_None), 128);
    EXPECT_EQ(bitmap->GetPixelAlpha(50, 50, Transformation_None), 0);
}

TEST_F(ImageConversion, ColoursAreTruncatedToRgb565AndAlphaKept)
{
    struct Case {
        uint32_t pixel;
        uint16_t color;
        uint8_t alpha;
    };
    const Case cases[] = {
        {0xFF123456, 0x11AA, 255},
        {0x80FFFFFF, 0xFFFF, 128},
        {0x80FF8040, 0xFC08, 128},
        {0x01070307, 0x0000, 1},
    };
    Image image(int(std::size(cases)), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        image.SetPixel(i, 0, cases[i].pixel);
    }
    StripPtr strip(CreateBitmapStrip(image));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(strip->Get(0)->GetPixelColor(i, 0, Transformation_None), cases[i].color) << i;
        EXPECT_EQ(strip->Get(0)->GetPixelAlpha(i, 0, Transformation_None), cases[i].alpha) << i;
    }
}

TEST_F(ImageConversion, TransparentImageKeepsItsSizeWithoutPlanes)
{
    Image image(12, 7);
    image.SetPixel(3, 3, 0x00FFFFFF);
    StripPtr strip(CreateBitmapStrip(image));
    Bitmap* bitmap = strip->Get(0);
    EXPECT_EQ(bitmap->GetWidth(Transformation_None), 12);
    EXPECT_EQ(bitmap->GetHeight(Transformation_None), 7);
    EXPECT_EQ(bitmap->GetColorData(), nullptr);
    EXPECT_EQ(bitmap->GetAlphaData(), nullptr);
    EXPECT_EQ(bitmap->GetHPitch(), 0);
}

TEST_F(ImageConversion, CropBitmapDrawsWhereTheFullImageWould)
{
    Image image(10, 10);
    image.SetPixel(3, 4, 0xFFFF0000);
    StripPtr strip(CreateBitmapStrip(image));
    Bitmap_16bit target(120, 120);
    target.Clear();
    strip->Get(0)->Blit(&target, 100, 100, 0xFFFF, 255, Transformation_None);
    EXPECT_EQ(target.GetPixelColor(103, 104, Transformation_None), 0xF800);
    EXPECT_EQ(target.GetPixelColor(100, 100, Transformation_None), 0);
}

TEST_F(ImageConversion, UnreadableAssetGivesEmptyCels)
{
    MemoryAsset asset("not an image at all");
    Image image(3, Transformation_None, asset.Get());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetPixel(0, 0, 0), 0u);
    StripPtr strip(CreateBitmapStrip(image));
    ASSERT_EQ(strip->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        Bitmap* bitmap = strip->Get(i);
        EXPECT_EQ(bitmap->GetWidth(Transformation_None), 0);
        // One stored pixel, transparent and outside the logical area.
        EXPECT_EQ(bitmap->GetHPitch(), 1);
        EXPECT_EQ(bitmap->GetVPitch(), 1);
        EXPECT_EQ(bitmap->GetAlphaData()[0], 0);
    }
}

TEST_F(ImageConversion, CelsSplitTheRowsAndDropWhatIsLeftOver)
{
    // 32 x 130: the pixel of row r has red r.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 32; ++x) {
            pixels.push_back(0xFF000000 | uint32_t(y) << 16 | uint32_t(x));
        }
    }
    MemoryAsset asset(Tga32(32, 130, pixels));
    Image image(4, Transformation_None, asset.Get());
    EXPECT_EQ(image.GetCelCount(), 4);
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    EXPECT_EQ(image.GetPixel(5, 7, 2), 0xFF000000 | (64 + 7) << 16 | 5);
    EXPECT_EQ(image.GetPixel(31, 31, 3), 0xFF000000 | 127 << 16 | 31);
    EXPECT_EQ(image.GetPixel(0, 32, 3), 0u);
    EXPECT_EQ(image.GetPixel(0, 0, 4), 0u);
    StripPtr strip(CreateBitmapStrip(image));
    ASSERT_EQ(strip->GetCount(), 4);
    EXPECT_EQ(strip->Get(3)->GetHeight(Transformation_None), 32);
}

TEST_F(ImageConversion, CelCountZeroOrBelowMeansOne)
{
    MemoryAsset asset(Tga32(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}));
    Image image(0, Transformation_None, asset.Get());
    EXPECT_EQ(image.GetCelCount(), 1);
    EXPECT_EQ(image.GetHeight(), 2);
}

TEST_F(ImageConversion, PixelAccessGoesThroughTheTransformation)
{
    // Stored 3 x 2:   1 2 3
    //                 4 5 6
    MemoryAsset asset(Tga32(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006}));
    struct Case {
        Transformation transformation;
        int width;
        int height;
        std::vector<int> rows; // logical pixels, row by row
    };
    const Case cases[] = {
        {Transformation_None, 3, 2, {1, 2, 3, 4, 5, 6}},
        {Transformation_Rotate90, 2, 3, {4, 1, 5, 2, 6, 3}},
        {Transformation_Rotate180, 3, 2, {6, 5, 4, 3, 2, 1}},
        {Transformation_Rotate270, 2, 3, {3, 6, 2, 5, 1, 4}},
        {Transformation_MirrorX, 3, 2, {3, 2, 1, 6, 5, 4}},
        {Transformation_MirrorY, 3, 2, {4, 5, 6, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transformation);
        Image image(1, c.transformation, asset.Get());
        ASSERT_EQ(image.GetWidth(), c.width);
        ASSERT_EQ(image.GetHeight(), c.height);
        std::vector<int> seen;
        std::vector<uint32_t> scratch(size_t(c.width));
        for (int y = 0; y < c.height; ++y) {
            const uint32_t* row = image.GetRow(y, 0, scratch.data());
            for (int x = 0; x < c.width; ++x) {
                seen.push_back(int(image.GetPixel(x, y, 0) & 0xFF));
                EXPECT_EQ(row[x], image.GetPixel(x, y, 0));
            }
        }
        EXPECT_EQ(seen, c.rows);
        EXPECT_EQ(image.GetPixel(c.width, 0, 0), 0u);
        EXPECT_EQ(image.GetPixel(0, -1, 0), 0u);

        // A write lands where a read through the same transformation finds it.
        image.SetPixel(c.width - 1, 0, 0xFF0000AA);
        EXPECT_EQ(image.GetPixel(c.width - 1, 0, 0), 0xFF0000AAu);
        image.SetPixel(c.width, 0, 0xFFFFFFFF);
        image.SetPixel(-1, 0, 0xFFFFFFFF);
        int written = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                written += image.GetPixel(x, y, 0) == 0xFFFFFFFF;
            }
        }
        EXPECT_EQ(written, 0);
    }
}

TEST_F(ImageConversion, StripSeesTheImageThroughItsTransformation)
{
    // 10 x 6, visible only at stored (7, 1): turned a quarter clockwise the
    // bitmap is 6 x 10 with that pixel at (6 - 1 - 1, 7).
    std::vector<uint32_t> pixels(60, 0);
    pixels[1 * 10 + 7] = 0xFF00FF00;
    MemoryAsset asset(Tga32(10, 6, pixels));
    Image image(1, Transformation_Rotate90, asset.Get());
    StripPtr strip(CreateBitmapStrip(image));
    Bitmap* bitmap = strip->Get(0);
    EXPECT_EQ(bitmap->GetWidth(Transformation_None), 6);
    EXPECT_EQ(bitmap->GetHeight(Transformation_None), 10);
    EXPECT_EQ(bitmap->GetHOffset(), 4);
    EXPECT_EQ(bitmap->GetVOffset(), 7);
    EXPECT_EQ(bitmap->GetPixelColor(4, 7, Transformation_None), 0x07E0);
}

} // namespace
