// Every fixture under tests/data/images, decoded through the registered
// decoders, against ImageMagick's decode of the same file (made by
// tests/data/images/make_fixtures.sh and stored beside it).

#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "render/ImageFormat.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/MemoryAsset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Fixture {
    const char* file;
    int width;
    int height; // of one cel
    int cels;
    // Largest difference allowed per channel: 5-bit TGA channels are
    // widened by truncation here and by rounding in ImageMagick.
    int tolerance;
};

std::ostream& operator<<(std::ostream& out, const Fixture& fixture)
{
    return out << fixture.file;
}

const Fixture Fixtures[] = {
    {"png/palette_trns.png", 23, 17, 1, 0},
    {"png/palette_opaque.png", 23, 17, 1, 0},
    {"png/grey8.png", 23, 17, 1, 0},
    {"png/grey4.png", 23, 17, 1, 0},
    {"png/grey_alpha.png", 23, 17, 1, 0},
    {"png/rgb16.png", 23, 17, 1, 0},
    {"png/rgba16.png", 23, 17, 1, 0},
    {"png/rgba8.png", 23, 17, 1, 0},
    {"png/rgb_interlaced.png", 23, 17, 1, 0},
    {"jpg/photo.jpg", 32, 24, 1, 0},
    {"jpg/grey.jpg", 32, 24, 1, 0},
    {"jpg/progressive.jpg", 32, 24, 1, 0},
    {"gif/anim.gif", 20, 14, 4, 0},
    {"gif/interlaced.gif", 19, 29, 1, 0},
    {"tga/im_type1.tga", 23, 17, 1, 0},
    {"tga/im_type2_16.tga", 23, 17, 1, 1},
    {"tga/im_type2_24.tga", 23, 17, 1, 0},
    {"tga/im_type2_32.tga", 23, 17, 1, 0},
    {"tga/im_type3.tga", 23, 17, 1, 0},
    {"tga/im_type9.tga", 23, 17, 1, 0},
    {"tga/im_type10_24.tga", 23, 17, 1, 0},
    {"tga/im_type10_32.tga", 23, 17, 1, 0},
    {"tga/im_type11.tga", 23, 17, 1, 0},
    {"tga/type1_map16_origin_top_footer.tga", 23, 17, 1, 1},
    {"tga/type1_map32_alpha.tga", 23, 17, 1, 0},
    {"tga/type9_map15_top.tga", 23, 17, 1, 1},
    {"tga/type2_15_top_footer.tga", 23, 17, 1, 1},
    {"tga/type2_16.tga", 23, 17, 1, 1},
    {"tga/type2_24_id_unused_map.tga", 23, 17, 1, 0},
    {"tga/type2_24_right_to_left.tga", 23, 17, 1, 0},
    {"tga/type2_32_top_extension.tga", 23, 17, 1, 0},
    {"tga/type10_32_footer.tga", 23, 17, 1, 0},
    {"tga/type10_16_top.tga", 23, 17, 1, 1},
    {"tga/type10_24_long_runs.tga", 150, 3, 1, 0},
    {"tga/type3_top_footer.tga", 23, 17, 1, 0},
    {"tga/type11_top.tga", 23, 17, 1, 0},
};

int ChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = d > largest ? d : largest;
    }
    return largest;
}

class ImageImport : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override { RegisterImageDecoders(); }
};

TEST_P(ImageImport, EveryPixelMatchesAnIndependentDecode)
{
    const Fixture& fixture = GetParam();
    const std::string file = ImageFiles::Read(fixture.file);
    const std::string name = std::string(fixture.file).substr(std::string(fixture.file).find('/') + 1);
    const std::string reference = ImageFiles::Read("reference/" + name + ".rgba");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(reference.size(), size_t(fixture.width) * fixture.height * fixture.cels * 4);

    MemoryAsset asset(file);
    Image image(1, Transformation_None, asset.Get());
    ASSERT_EQ(image.GetWidth(), fixture.width);
    ASSERT_EQ(image.GetHeight(), fixture.height);
    ASSERT_EQ(image.GetCelCount(), fixture.cels);

    int mismatches = 0;
    for (int cel = 0; cel < fixture.cels; ++cel) {
        for (int y = 0; y < fixture.height; ++y) {
            for (int x = 0; x < fixture.width; ++x) {
                const size_t at = ((size_t(cel) * fixture.height + y) * fixture.width + x) * 4;
                const auto byte = [&](int i) { return uint32_t(uint8_t(reference[at + i])); };
                const uint32_t expected = byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
                const uint32_t actual = image.GetPixel(x, y, cel);
                // The colour under alpha 0 is invisible and decoders differ in it.
                const bool same = (expected >> 24) == 0
                    ? (actual >> 24) == 0
                    : ChannelDifference(expected, actual) <= fixture.tolerance;
                if (!same && ++mismatches <= 5) {
                    ADD_FAILURE() << "cel " << cel << " pixel (" << x << ", " << y << "): expected "
                                  << std::hex << expected << ", decoded " << actual;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);

    // The decoder's own copy of its block holds the same pixels as the image.
    std::unique_ptr<ImageFormat> format(ImageFormat::Create(asset.Get()));
    asset.Get().Close();
    ASSERT_TRUE(format);
    std::vector<uint32_t> block(size_t(fixture.width) * fixture.height * fixture.cels);
    ASSERT_EQ(size_t(format->GetWidth()) * format->GetHeight(), block.size());
    format->CopyPixels(block.data());
    for (size_t i = 0; i < block.size(); ++i) {
        const int cel = int(i / (size_t(fixture.width) * fixture.height));
        const int y = int(i / fixture.width) % fixture.height;
        const int x = int(i % fixture.width);
        ASSERT_EQ(block[i], image.GetPixel(x, y, cel)) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageImport, ::testing::ValuesIn(Fixtures),
                         [](const ::testing::TestParamInfo<Fixture>& param) {
                             std::string name = param.param.file;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(ImageImportGif, CelDelaysAreTheFramesDelaysInSeconds)
{
    RegisterImageDecoders();
    const std::string file = ImageFiles::Read("gif/anim.gif");
    MemoryAsset asset(file);
    std::unique_ptr<ImageFormat> format(ImageFormat::Create(asset.Get()));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetCelCount(), 4);
    EXPECT_EQ(format->GetHeight(), 4 * 14);
    const float delays[] = {0.10f, 0.25f, 0.07f, 1.30f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(format->GetCelDelay(i), delays[i]);
    }
    EXPECT_EQ(format->GetCelDelay(4), 0.0f);
}

} // namespace
