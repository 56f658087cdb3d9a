// Damaged, cut and hostile image files: each decoder keeps to its data,
// says what went wrong in one line, and leaves nothing unwritten visible.

#include "assets/Asset.h"
#include "assets/Filename.h"
#include "platform/Platform.h"
#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "render/ImageFormat.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/GifBytes.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/MemoryAsset.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TgaBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ImageDecoderFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        RegisterImageDecoders();
    }
    void TearDown() override { Platform::Shutdown(); }

    // The format the registry makes of the bytes, or null.
    static std::unique_ptr<ImageFormat> Decode(const std::string& bytes)
    {
        MemoryAsset asset(bytes);
        return std::unique_ptr<ImageFormat>(ImageFormat::Create(asset.Get()));
    }

    static std::vector<uint32_t> Pixels(const std::string& bytes, int celCount = 1)
    {
        MemoryAsset asset(bytes);
        Image image(celCount, Transformation_None, asset.Get());
        std::vector<uint32_t> pixels;
        for (int cel = 0; cel < image.GetCelCount(); ++cel) {
            for (int y = 0; y < image.GetHeight(); ++y) {
                for (int x = 0; x < image.GetWidth(); ++x) {
                    pixels.push_back(image.GetPixel(x, y, cel));
                }
            }
        }
        return pixels;
    }

    // The debugger has had exactly one message: a whole line that starts
    // with the text given, ended by its own newline so that the next
    // message does not run into it.
    void ExpectOneLine(const std::string& start)
    {
        ASSERT_EQ(os->debugLines.size(), 1u);
        const std::string& line = os->debugLines[0];
        EXPECT_EQ(line.compare(0, start.size(), start), 0) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        os->debugLines.clear();
    }

    RecordingOS* os = nullptr;
};

// ---- JPEG

TEST_F(ImageDecoderFaults, CorruptJpegLeavesTheFormatEmptyWithOneLine)
{
    std::string file = ImageFiles::Read("jpg/photo.jpg");
    // Past the JFIF segment, the rest of the file turned into a marker
    // libjpeg cannot take (SOF15, lossless arithmetic, is never supported
    // by libjpeg-turbo's decoder).
    const size_t app0End = 4 + ((uint8_t(file[4]) << 8) | uint8_t(file[5]));
    file = file.substr(0, app0End) + std::string("\xFF\xCF\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
    std::unique_ptr<ImageFormat> format = Decode(file);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetWidth(), 0);
    EXPECT_EQ(format->GetHeight(), 0);
    ExpectOneLine("JPEG file could not be decoded: ");
}

TEST_F(ImageDecoderFaults, CutJpegDecodesAsFarAsItGoes)
{
    const std::string whole = ImageFiles::Read("jpg/photo.jpg");
    const std::vector<uint32_t> full = Pixels(whole);
    // Cut three quarters into the scan, the first row of blocks is whole.
    const size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const std::vector<uint32_t> cut = Pixels(whole.substr(0, scan + (whole.size() - scan) * 3 / 4));
    ASSERT_EQ(cut.size(), full.size());
    EXPECT_TRUE(std::equal(full.begin(), full.begin() + 32 * 8, cut.begin()));
    for (uint32_t pixel : cut) {
        ASSERT_EQ(pixel >> 24, 0xFFu);
    }
    ExpectOneLine("JPEG file is damaged, decoded as far as it goes: ");
}

TEST_F(ImageDecoderFaults, OnlyJfifJpegsAreRecognised)
{
    std::string file = ImageFiles::Read("jpg/photo.jpg");
    file[3] = char(0xE1);
    EXPECT_EQ(Decode(file), nullptr);
}

// ---- PNG

// The CRC of a PNG chunk, over its type and data.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

std::string BigEndian32(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG's signature and an IHDR chunk of the given size, 8-bit RGBA.
std::string PngHeader(uint32_t width, uint32_t height)
{
    const std::string ihdr =
        "IHDR" + BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian32(13) + ihdr + BigEndian32(Crc32(ihdr));
}

TEST_F(ImageDecoderFaults, DamagedPngLeavesTheFormatEmptyWithOneLine)
{
    const std::string whole = ImageFiles::Read("png/rgba8.png");
    const size_t idat = whole.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string badCrc = whole;
    badCrc[idat + 6] = char(badCrc[idat + 6] ^ 0x55);
    const std::string cut = whole.substr(0, idat + 20);
    for (const std::string& file : {badCrc, cut}) {
        std::unique_ptr<ImageFormat> format = Decode(file);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetWidth(), 0);
        EXPECT_EQ(format->GetHeight(), 0);
        ExpectOneLine("PNG file could not be decoded: ");
    }
}

TEST_F(ImageDecoderFaults, PngCutAfterItsImageDataStillShows)
{
    const std::string whole = ImageFiles::Read("png/rgba8.png");
    const size_t iend = whole.find("IEND");
    ASSERT_NE(iend, std::string::npos);
    EXPECT_EQ(Pixels(whole.substr(0, iend - 4)), Pixels(whole));
    EXPECT_TRUE(os->debugLines.empty());
}

TEST_F(ImageDecoderFaults, AbsurdPngSizesAreRefusedBeforeDecoding)
{
    const struct {
        std::string file;
        const char* line;
    } cases[] = {
        // Beyond the side libpng is told to accept, and beyond the pixel count.
        {PngHeader(70000, 1), "PNG file could not be decoded: "},
        {PngHeader(8000, 8000) + BigEndian32(0) + "IDAT",
         "PNG image of 8000 x 8000 pixels in 1 cels is too large to import"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ImageFormat> format = Decode(c.file);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetWidth(), 0);
        ExpectOneLine(c.line);
    }
}

// ---- TGA

ByteWriter TgaHeader(int colorMapType, int type, int mapLength, int mapBits, int width, int height, int depth,
                     int descriptor)
{
    ByteWriter file;
    file.Byte(0)
        .Byte(uint8_t(colorMapType))
        .Byte(uint8_t(type))
        .UInt16(0)
        .UInt16(uint16_t(mapLength))
        .Byte(uint8_t(mapBits))
        .UInt16(0)
        .UInt16(0)
        .UInt16(uint16_t(width))
        .UInt16(uint16_t(height))
        .Byte(uint8_t(depth))
        .Byte(uint8_t(descriptor));
    return file;
}

std::string WithFooter(std::string file)
{
    return file + std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
}

TEST_F(ImageDecoderFaults, TgaWhosePixelsRunPastItsDataIsNotRead)
{
    const std::string raw = TgaHeader(0, 2, 0, 0, 4, 4, 24, 0x20).bytes + std::string(10, '\x7F');
    // Two runs of 8 would fill it, but the second packet has no pixel.
    const std::string runs =
        TgaHeader(0, 10, 0, 0, 4, 4, 24, 0x20).Byte(0x87).Byte(1).Byte(2).Byte(3).Byte(0x87).bytes;
    const std::string rawPacket =
        TgaHeader(0, 10, 0, 0, 4, 4, 24, 0x20).Byte(0x0F).Byte(1).Byte(2).Byte(3).bytes;
    const std::string mapCut = TgaHeader(1, 1, 200, 24, 2, 2, 8, 0x20).Byte(0).bytes;
    for (const std::string& file : {raw, runs, rawPacket, mapCut}) {
        // Without a footer no decoder takes it; with one, TGA's does and fails.
        EXPECT_EQ(Decode(file), nullptr);
        std::unique_ptr<ImageFormat> format = Decode(WithFooter(file));
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetWidth(), 0);
        EXPECT_EQ(os->debugLines, std::vector<std::string>{"TGA file could not be read\n"});
        os->debugLines.clear();
    }
}

TEST_F(ImageDecoderFaults, TgaRunPastTheLastPixelIsCut)
{
    // 2 x 2, one run of 128 red pixels.
    const std::string file =
        TgaHeader(0, 10, 0, 0, 2, 2, 24, 0x20).Byte(0xFF).Byte(0).Byte(0).Byte(0xFF).bytes;
    EXPECT_EQ(Pixels(file), std::vector<uint32_t>(4, 0xFFFF0000));
}

TEST_F(ImageDecoderFaults, TgaIndexOutsideItsColourMapIsTransparent)
{
    // Map entries for indices 5 and 6 (origin 5); pixels index 4, 5, 6, 7.
    ByteWriter file;
    file.Byte(0)
        .Byte(1)
        .Byte(1)
        .UInt16(5)
        .UInt16(2)
        .Byte(24)
        .UInt16(0)
        .UInt16(0)
        .UInt16(4)
        .UInt16(1)
        .Byte(8)
        .Byte(0x20);
    file.Byte(0x30).Byte(0x20).Byte(0x10).Byte(0x60).Byte(0x50).Byte(0x40);
    file.Byte(4).Byte(5).Byte(6).Byte(7);
    EXPECT_EQ(Pixels(file.bytes), (std::vector<uint32_t>{0, 0xFF102030, 0xFF405060, 0}));
}

TEST_F(ImageDecoderFaults, TgaAlphaThatNoOneMeantShowsOpaque)
{
    const std::vector<uint32_t> zeroAlpha = {0x00102030, 0x00405060};
    const std::vector<uint32_t> opaque = {0xFF102030, 0xFF405060};
    // Alpha declared, but every alpha byte 0; and alpha not declared.
    EXPECT_EQ(Pixels(Tga32(2, 1, zeroAlpha, 8)), opaque);
    EXPECT_EQ(Pixels(Tga32(2, 1, {0x80102030, 0x00405060}, 0)), opaque);
    // Declared and used.
    EXPECT_EQ(Pixels(Tga32(2, 1, {0x80102030, 0x00405060}, 8)),
              (std::vector<uint32_t>{0x80102030, 0x00405060}));
}

// A 5-bit channel becomes trunc(c / 31 * 255): every value exactly (the
// usual bit repetition, (c << 3) | (c >> 2), is one off for 15 of them),
// each channel in its place, and bit 15 is no alpha.
TEST_F(ImageDecoderFaults, SixteenBitTgaChannelsWidenExactly)
{
    const uint32_t widened[32] = {0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,
                                  90,  98,  106, 115, 123, 131, 139, 148, 156, 164, 172,
                                  180, 189, 197, 205, 213, 222, 230, 238, 246, 255};
    ByteWriter file = TgaHeader(0, 2, 0, 0, 34, 1, 16, 0x20);
    std::vector<uint32_t> expected;
    for (uint32_t c = 0; c < 32; ++c) {
        const uint32_t g = 31 - c;
        const uint32_t b = (c * 7) % 32;
        file.UInt16(uint16_t(c << 10 | g << 5 | b));
        expected.push_back(0xFF000000 | widened[c] << 16 | widened[g] << 8 | widened[b]);
    }
    file.UInt16(0x7FFF).UInt16(0xFFFF);
    expected.push_back(0xFFFFFFFF);
    expected.push_back(0xFFFFFFFF);
    EXPECT_EQ(Pixels(file.bytes), expected);
}

TEST_F(ImageDecoderFaults, TgaTestRefusesSidesFromThirtyTwoThousandSevenHundredSixtySevenUp)
{
    const std::string wide =
        TgaHeader(0, 10, 0, 0, 32767, 1, 24, 0x20).Byte(0xFF).Byte(1).Byte(2).Byte(3).bytes;
    EXPECT_EQ(Decode(wide), nullptr);
}

// ---- GIF

TEST_F(ImageDecoderFaults, GifFrameBeyondTheScreenWritesOnlyInsideItsCel)
{
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // A 3 x 2 screen; frame 0 is 3 x 3 at (1, 1), frame 1 wholly off the
    // screen, frame 2 only transparent, frame 3 interlaced and 2 x 4 at (2, 0).
    const std::string file = GifBytes(3, 2, palette)
                                 .Image(1, 1, 3, 3, {1, 2, 3, 1, 2, 3, 1, 2, 3})
                                 .Image(3, 0, 2, 2, {1, 1, 1, 1})
                                 .Control(0, 0)
                                 .Image(0, 0, 3, 2, {0, 0, 0, 0, 0, 0})
                                 .Image(2, 0, 2, 4, {1, 1, 2, 2, 3, 3, 1, 1}, {}, 2, true)
                                 .End();
    const uint32_t r = 0xFFFF0000;
    const uint32_t g = 0xFF00FF00;
    const uint32_t b = 0xFF0000FF;
    // The interlaced frame's rows come coded in the order 0, 2, 1, 3 (the
    // passes start at rows 0, 4, 2 and 1).
    EXPECT_EQ(Pixels(file), (std::vector<uint32_t>{0, 0, 0, 0, r, g, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0, 0, 0, 0, r, 0, 0, b}));
}

TEST_F(ImageDecoderFaults, GifDataBeyondTheFrameIsCut)
{
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    const std::string file = GifBytes(2, 2, palette).Image(0, 0, 2, 2, std::vector<int>(300, 1)).End();
    EXPECT_EQ(Pixels(file), std::vector<uint32_t>(4, 0xFFFFFFFF));
}

TEST_F(ImageDecoderFaults, GifPixelsNeverDecodedStayTransparent)
{
    const std::vector<uint32_t> palette = {0x112233, 0x445566};
    const uint32_t a = 0xFF112233;
    const uint32_t b = 0xFF445566;
    // Too few codes; a code beyond the next free entry (7, where after a
    // clear (4) and one literal the next is 6); and a minimum code size no
    // GIF can have.
    const std::string few = GifBytes(3, 2, palette).Image(0, 0, 3, 2, {1, 0}).End();
    const std::string undefined = GifBytes(3, 2, palette).ImageCodes(0, 0, 3, 2, {4, 1, 7, 0}, 3, 2).End();
    const std::string badSize = GifBytes(3, 2, palette).ImageCodes(0, 0, 3, 2, {0, 0, 0}, 3, 12).End();
    EXPECT_EQ(Pixels(few), (std::vector<uint32_t>{b, a, 0, 0, 0, 0}));
    EXPECT_EQ(Pixels(undefined), (std::vector<uint32_t>{b, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Pixels(badSize), std::vector<uint32_t>(6, 0));
}

TEST_F(ImageDecoderFaults, GifPalettesAndTransparency)
{
    // No global table: the frames without their own take the first two
    // entries (the table size the screen's flags give) of a grey ramp. A
    // local table of 2 has no index 3. Transparency only where a graphic
    // control extension names it.
    const std::string file = GifBytes(4, 1)
                                 .Image(0, 0, 4, 1, {0, 1, 2, 3})
                                 .Image(0, 0, 4, 1, {0, 1, 3, 0}, {0x0000FF, 0x00FF00})
                                 .Control(3, 1)
                                 .Image(0, 0, 4, 1, {0, 1, 2, 3}, {0x111111, 0x222222, 0x333333, 0x444444})
                                 .End();
    EXPECT_EQ(Pixels(file),
              (std::vector<uint32_t>{0xFF000000,
                                     0xFF010101,
                                     0,
                                     0,
                                     0xFF0000FF,
                                     0xFF00FF00,
                                     0,
                                     0xFF0000FF,
                                     0xFF111111,
                                     0,
                                     0xFF333333,
                                     0xFF444444}));
}

TEST_F(ImageDecoderFaults, GifWithoutFramesGivesOneEmptyCel)
{
    const std::string file = GifBytes(8, 8, {0x123456, 0x654321}).End();
    MemoryAsset asset(file);
    Image image(1, Transformation_None, asset.Get());
    EXPECT_EQ(image.GetCelCount(), 1);
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST_F(ImageDecoderFaults, CutGifKeepsTheFramesReadSoFar)
{
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    const std::string whole =
        GifBytes(2, 1, palette).Image(0, 0, 2, 1, {1, 1}).Image(0, 0, 2, 1, {0, 0}).End();
    std::unique_ptr<ImageFormat> format = Decode(whole.substr(0, whole.size() - 6));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetCelCount(), 2);
    std::vector<uint32_t> block(4);
    format->CopyPixels(block.data());
    EXPECT_EQ(block[0], 0xFFFFFFFF);
    EXPECT_EQ(block[1], 0xFFFFFFFF);
}

TEST_F(ImageDecoderFaults, GifTooLargeToImportIsRefused)
{
    const struct {
        std::string file;
        const char* line;
    } cases[] = {
        {GifBytes(65535, 65535, {0, 0}).Image(0, 0, 1, 1, {1}).End(),
         "GIF image of 65535 x 65535 pixels in 1 cels is too large to import"},
        // An interlaced frame keeps all its rows, even those below the screen.
        {GifBytes(1, 1, {0, 0}).Image(0, 0, 5000, 5000, {1}, {}, 2, true).End(),
         "GIF frames of 25000000 pixels in all are too large to import"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ImageFormat> format = Decode(c.file);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetWidth(), 0);
        EXPECT_EQ(format->GetCelCount(), 0);
        ExpectOneLine(c.line);
    }
}

// ---- Loose files

TEST_F(ImageDecoderFaults, LooseFilesImportAsTheirBytesDo)
{
    Platform::SetPlatform_FileSystem(new BackendFileSystem);
    for (const char* name :
         {"png/palette_trns.png", "jpg/grey.jpg", "gif/anim.gif", "tga/im_type10_32.tga"}) {
        SCOPED_TRACE(name);
        Asset file(Filename(ImageFiles::Path(name).c_str()));
        Image image(1, Transformation_None, file);
        file.Close();
        ASSERT_GT(image.GetWidth(), 0);
        std::vector<uint32_t> pixels;
        for (int cel = 0; cel < image.GetCelCount(); ++cel) {
            for (int y = 0; y < image.GetHeight(); ++y) {
                for (int x = 0; x < image.GetWidth(); ++x) {
                    pixels.push_back(image.GetPixel(x, y, cel));
                }
            }
        }
        EXPECT_EQ(pixels, Pixels(ImageFiles::Read(name)));
    }
}

} // namespace
