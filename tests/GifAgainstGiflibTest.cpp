// Large pictures, decoded by the engine and by giflib: the decoder's paths
// that only they reach (codes of 12 bits, a full table of 4096 entries, and
// coding on with a full table when the encoder sends no clear code).

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/ImageDecoders.h"
#include "render/ImageFormat.h"
#include "tests/support/GifBytes.h"
#include "tests/support/GiflibWriter.h"
#include "tests/support/MemoryAsset.h"

namespace {

// 256 colours, each with its own red, so a pixel tells its index.
uint32_t Colour(int index)
{
    return uint32_t(index) << 16 | uint32_t(255 - index) << 8 | uint32_t(index * 37 % 256);
}

std::vector<uint32_t> Palette()
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(Colour(i));
    }
    return palette;
}

// A picture of the given number of colours: random runs of random length,
// so that the coder meets both new pairs and long repeated strings.
std::vector<uint8_t> Picture(int width, int height, int colours, int longestRun, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> indices;
    while (indices.size() < size_t(width) * size_t(height)) {
        const uint8_t index = uint8_t(random() % unsigned(colours));
        for (unsigned run = 1 + random() % unsigned(longestRun); run > 0; --run) {
            indices.push_back(index);
        }
    }
    indices.resize(size_t(width) * size_t(height));
    return indices;
}

// The picture as giflib's encoder writes it: a table that fills is
// cleared, the code size reaching 12 bits before.
std::string GiflibEncode(int width, int height, const std::vector<uint8_t>& indices)
{
    std::string out;
    GifFileType* gif = OpenGiflibWriter(out);
    ColorMapObject* colours = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = Colour(i);
        colours->Colors[i] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    }
    EGifPutScreenDesc(gif, width, height, 8, 0, colours);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(indices.begin(), indices.end());
    for (int y = 0; y < height; ++y) {
        EGifPutLine(gif, row.data() + size_t(y) * size_t(width), width);
    }
    int error = 0;
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colours);
    return out;
}

// The first frame's indices as giflib decodes them.
std::vector<uint8_t> GiflibDecode(const std::string& file)
{
    struct Reader {
        const std::string* bytes;
        size_t at;
    } reader{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(
        &reader,
        [](GifFileType* g, GifByteType* data, int length) {
            Reader* r = static_cast<Reader*>(g->UserData);
            const size_t n = std::min(size_t(length), r->bytes->size() - r->at);
            std::copy_n(r->bytes->data() + r->at, n, data);
            r->at += n;
            return int(n);
        },
        &error);
    std::vector<uint8_t> indices;
    if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        indices.assign(image.RasterBits,
                       image.RasterBits + size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height));
    }
    DGifCloseFile(gif, &error);
    return indices;
}

// The first frame as the engine decodes it, each pixel turned back into
// its index; -1 for a pixel of no palette colour.
std::vector<int> EngineDecode(const std::string& file)
{
    MemoryAsset asset(file);
    std::unique_ptr<ImageFormat> format(ImageFormat::Create(asset.Get()));
    asset.Get().Close();
    std::vector<int> indices;
    if (!format || format->GetWidth() <= 0) {
        return indices;
    }
    std::vector<uint32_t> block(size_t(format->GetWidth()) * size_t(format->GetHeight()));
    format->CopyPixels(block.data());
    for (uint32_t pixel : block) {
        const int index = int(pixel >> 16 & 0xFF);
        indices.push_back(pixel == (0xFF000000 | Colour(index)) ? index : -1);
    }
    return indices;
}

std::vector<int> AsInts(const std::vector<uint8_t>& indices)
{
    return std::vector<int>(indices.begin(), indices.end());
}

class GifAgainstGiflib : public ::testing::Test {
protected:
    void SetUp() override { RegisterImageDecoders(); }
};

TEST_F(GifAgainstGiflib, LargePicturesDecodeAsGiflibDecodesThem)
{
    const struct {
        const char* what;
        int colours;
        int longestRun;
    } cases[] = {
        {"noise: 12-bit codes, the table cleared each time it fills", 256, 1},
        {"short runs of many colours", 200, 6},
        {"long runs of few colours: long strings", 5, 40},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> picture = Picture(320, 240, c.colours, c.longestRun, 7);
        const std::string file = GiflibEncode(320, 240, picture);
        const std::vector<uint8_t> giflib = GiflibDecode(file);
        ASSERT_EQ(giflib, picture) << c.what;
        EXPECT_EQ(EngineDecode(file), AsInts(giflib)) << c.what;
    }
}

// An LZW coder that never clears: once its table holds 4096 entries it goes
// on with the strings it has, in 12-bit codes. The decoder adds an entry
// one code after the coder, so the coder widens its codes one entry late.
std::vector<std::pair<int, int>> CodeWithoutClearing(const std::vector<uint8_t>& indices, int minimumCodeSize)
{
    const int clear = 1 << minimumCodeSize;
    int size = minimumCodeSize + 1;
    int next = clear + 2;
    std::map<std::pair<int, int>, int> table;
    std::vector<std::pair<int, int>> codes{{clear, size}};
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        codes.push_back({prefix, size});
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
            if (next > (1 << size) && size < 12) {
                ++size;
            }
        }
        prefix = indices[i];
    }
    codes.push_back({prefix, size});
    codes.push_back({clear + 1, size});
    return codes;
}

TEST_F(GifAgainstGiflib, CodingOnWithAFullTableAndNoClearCode)
{
    // The first rows fill the table; the rest repeat them, so that they are
    // coded with the strings of the full table. Of the pictures made so,
    // the first whose coding uses the table's last entry.
    std::vector<uint8_t> picture;
    std::vector<std::pair<int, int>> codes;
    for (unsigned seed = 1; seed < 100; ++seed) {
        picture = Picture(400, 300, 64, 3, seed);
        const size_t filling = 400 * 40;
        for (size_t i = filling; i < picture.size(); ++i) {
            picture[i] = picture[i % filling];
        }
        codes = CodeWithoutClearing(picture, 8);
        const auto lastEntry = [](const std::pair<int, int>& code) { return code.first == 4095; };
        if (std::any_of(codes.begin() + (4096 - 258), codes.end(), lastEntry)) {
            break;
        }
        codes.clear();
    }
    ASSERT_FALSE(codes.empty());
    const std::string file = GifBytes(400, 300, Palette()).ImageSizedCodes(0, 0, 400, 300, codes, 8).End();
    ASSERT_EQ(GiflibDecode(file), picture) << "the coder itself is wrong";
    EXPECT_EQ(EngineDecode(file), AsInts(picture));
}

} // namespace
