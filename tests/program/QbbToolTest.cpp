/*
 * Runs the built qbbtool through bash in a fresh fixture directory and checks its exit code, its
 * standard output and error, and the PNGs, engine bitmap files and ZIP archives it writes. Run and
 * Shell write a run.sh script that defines qbbtool as a function, collect standard output through
 * popen and standard error through a file, and ReadPng decodes a written PNG to RGBA with libpng's
 * simplified API. Frame files are built byte by byte with ByteWriter and BitmapFiles, while
 * imported images come from ImageFiles fixtures and are compared with reference RGBA dumps through
 * Reference and ExpectSamePixels. QbbToolConvertTest adds Frames for convert round trips,
 * RunMeasured reads peak memory through wait4, and QbbToolTextTest copies the game font in before
 * each test.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <png.h>

#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TempDirectory.h"

namespace {

// Channels are held as int, so differences and shifts in the checks work without unsigned char
// arithmetic. Equality compares all four channels.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// gtest finds PrintTo by argument-dependent lookup and uses it to show an Rgba in failure messages
// as (r, g, b, a).
void PrintTo(const Rgba& c, std::ostream* os)
{
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The tool as a user runs it, in the test's directory.
struct Result {
    // Stays -1 when popen fails or bash does not exit normally.
    int code = -1;
    std::string out;
    std::string err;
};

class QbbToolTest : public ::testing::Test {
protected:
    // The arguments are pasted into a bash line, so any quoting in them, as in 'Hi!', is bash's.
    Result Run(const std::string& arguments) { return Shell("qbbtool " + arguments); }

    // A bash command line in the test's directory, in which qbbtool is the
    // tool, ended after 30 seconds; the last command's messages are kept.
    Result Shell(const std::string& commandLine)
    {
        // The script changes to the directory, exiting 99 if it cannot, and defines qbbtool as a
        // function that runs the built tool under a 30-second timeout. 2>stderr.txt is appended to
        // the whole line, so in a pipeline or an && chain only the last command's messages land
        // there. Commands that run the tool by its path skip the timeout.
        dir.WriteFile("run.sh",
                      "cd '" + dir.Root().string() +
                          "' || exit 99\n"
                          "qbbtool() { timeout 30 '" QBBTOOL_PATH "' \"$@\"; }\n" +
                          commandLine + " 2>stderr.txt\n");
        const std::string command = "bash '" + (dir / "run.sh") + "'";
        Result result;
        // popen gives bash's standard output. Standard error goes to stderr.txt instead, so the
        // two are kept apart.
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return result;
        }
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            result.out.append(buffer, got);
        }
        // pclose returns the wait status, and only a normal exit yields a code. A shell killed by
        // a signal leaves -1.
        const int status = pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read after pclose, once the script has ended, so the file holds everything the last
        // command wrote.
        result.err = dir.ReadFile("stderr.txt");
        return result;
    }

    // The PNG as libpng reads it back, as RGBA; empty when it cannot.
    std::vector<Rgba> ReadPng(const std::string& name, int& width, int& height)
    {
        // libpng's simplified API needs the png_image zeroed and its version set before
        // begin_read.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        std::vector<Rgba> pixels;
        if (!png_image_begin_read_from_file(&image, (dir / name).c_str())) {
            return pixels;
        }
        // The format is set after begin_read, so libpng converts whatever the file holds to 8-bit
        // RGBA, and PNG_IMAGE_SIZE gives width * height * 4 bytes (8 for a 2 x 1 image).
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
        // A row stride of 0 lets libpng compute it from the width. No background and no colormap
        // are needed for RGBA.
        if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
            return pixels;
        }
        // width and height are set only on success. When the read fails, the caller's values stay
        // as they were.
        width = int(image.width);
        height = int(image.height);
        // Four bytes per pixel, in row-major order. The i + 3 bound stops at the last whole pixel.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
        }
        return pixels;
    }

    // Counts newline characters, so a message without its final newline counts as no line. The
    // one-line checks therefore need exactly one newline, at the end.
    static int Lines(const std::string& text)
    {
        int lines = 0;
        for (char c : text) {
            lines += c == '\n';
        }
        return lines;
    }

    TempDirectory dir;
};

// Frame files in each class's layout.
std::string File(const char* tag, int32_t frames, const std::string& sections)
{
    return BitmapFiles::File(tag, 0, frames, sections);
}

using BitmapFiles::Opaque16;

// 4 x 1 logical, 3 x 1 stored from column 1, palette red, green, blue.
// Opaque: red, no pixel (index 255), green; translucent: blue at 128 over
// the middle pixel. Column 0 no run covers.
std::string RunLength8()
{
    ByteWriter section;
    section.UInt16(4).UInt16(1).UInt16(3).UInt16(1).Byte(3).UInt16(0xF800).UInt16(0x07E0).UInt16(0x001F).Byte(
        1);
    // Built with an explicit length, so the zero bytes inside are kept. The char* constructor
    // alone would stop at the first one.
    const std::string opaque("\x83\x00\xFF\x01", 4);
    const std::string translucent = std::string("\x01\x00\x00\x01\x80\x02\x01\x00\x00", 9);
    // Each run list is preceded by its byte count as an Int32, taken from the string itself so the
    // two always agree.
    section.Int32(int32_t(opaque.size())).Text(opaque).Int32(int32_t(translucent.size())).Text(translucent);
    section.UInt16(1).UInt16(0);
    return section.bytes;
}

// 3 x 3 logical, 2 x 2 stored at (1, 1). Opaque records put white at stored
// (0, 0) and red at (1, 1); a translucent one puts green at alpha 100 on
// (1, 0); stored (0, 1) no record covers.
std::string RunLength16()
{
    ByteWriter opaque;
    opaque.UInt16(0).UInt16(1).UInt16(0xFFFF).UInt16(2).UInt16(1).UInt16(0xF800);
    ByteWriter translucent;
    translucent.UInt16(1).UInt16(1).UInt16(0x07E0).Byte(100);
    ByteWriter section;
    // Logical 3 x 3, then stored 2 x 2. The stored area's offset (1, 1) is written after the two
    // record lists.
    section.Int32(3).Int32(3).Int32(2).Int32(2);
    // As in RunLength8, each record list is preceded by its size in bytes.
    section.Int32(int32_t(opaque.bytes.size())).Text(opaque.bytes);
    section.Int32(int32_t(translucent.bytes.size())).Text(translucent.bytes);
    section.Int32(1).Int32(1);
    return section.bytes;
}

// Fully transparent black: what a logical pixel shows when it lies outside the stored area or no
// record covers it.
const Rgba kClear{0, 0, 0, 0};

TEST_F(QbbToolTest, ToPngWritesEachClassesLogicalPixels)
{
    // RGB565 channels are widened by repeating their top bits. For 0x0841, r5 = 1 gives (1 << 3) |
    // (1 >> 2) = 8, and g6 = 2 gives (2 << 2) | (2 >> 4) = 8, so the result is (8, 8, 8). For
    // 0x8410, r5 = 16 gives 132 and g6 = 32 gives 130.
    const struct {
        const char* name;
        std::string file;
        std::vector<Rgba> pixels;
    } cases[] = {
        // Channels widened by repeating their top bits.
        {"opaque.qbb",
         File("QBB16BIT", 1, Opaque16(2, 2, {0xF800, 0x07E0, 0x0841, 0x8410})),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {8, 8, 8, 255}, {132, 130, 132, 255}}},
        {"alpha.qbb",
         File("QBB16BAL", 1, Opaque16(2, 1, {0xFFFF, 0x001F}) + "\x80\x01"),
         {{255, 255, 255, 128}, {0, 0, 255, 1}}},
        // Stored 1 x 1 at (1, 0) of 3 x 1.
        {"crop.qbb",
         File("QBB16BAC",
              1,
              ByteWriter()
                  .Int32(3)
                  .Int32(1)
                  .Int32(1)
                  .Int32(0)
                  .Int32(1)
                  .Int32(1)
                  .UInt16(0x07E0)
                  .Byte(200)
                  .bytes),
         {kClear, {0, 255, 0, 200}, kClear}},
        // Alpha only: white, as it draws untinted.
        {"mask.qbb",
         File("QBBALPHA", 1, ByteWriter().Int32(2).Int32(1).Byte(0).Byte(77).bytes),
         {{255, 255, 255, 0}, {255, 255, 255, 77}}},
        {"runs8.rle",
         File("QBBRLE8B", 1, RunLength8()),
         {kClear, {255, 0, 0, 255}, {0, 0, 255, 128}, {0, 255, 0, 255}}},
        {"runs16.rle",
         File("QBBRLE16", 1, RunLength16()),
         {kClear,
          kClear,
          kClear,
          kClear,
          {255, 255, 255, 255},
          {0, 255, 0, 100},
          kClear,
          kClear,
          {255, 0, 0, 255}}},
    };
    // Pixels are compared in row-major order. For runs16, stored (0, 0) is logical (1, 1) at index
    // 4, stored (1, 0) is index 5, stored (1, 1) is index 8, and the uncovered stored (0, 1) is
    // index 7, which stays clear.
    for (const auto& c : cases) {
        dir.WriteFile(c.name, c.file);
        // out.png is overwritten by each case and read back right after it.
        const Result written = Run(std::string("topng ") + c.name + " out.png");
        ASSERT_EQ(written.code, 0) << c.name << ": " << written.err;
        // topng prints nothing on success.
        EXPECT_EQ(written.out, "");
        int width = 0;
        int height = 0;
        EXPECT_EQ(ReadPng("out.png", width, height), c.pixels) << c.name;
    }
}

TEST_F(QbbToolTest, ToPngTakesTheFrameAsked)
{
    dir.WriteFile(
        "Frames.qbb",
        File("QBB16BIT", 3, Opaque16(1, 1, {1}) + Opaque16(2, 1, {0xFFFF, 0}) + Opaque16(1, 1, {3})));
    // Frame 1 is the 2 x 1 frame. --cels and --transformation are accepted here and have no
    // effect.
    const Result result = Run("topng Frames.qbb second.png --frame 1 --cels 4 --transformation 1");
    ASSERT_EQ(result.code, 0) << result.err;
    int width = 0;
    int height = 0;
    // Cels and transformation are for imported images only.
    EXPECT_EQ(ReadPng("second.png", width, height),
              (std::vector<Rgba>{{255, 255, 255, 255}, {0, 0, 0, 255}}));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
}

TEST_F(QbbToolTest, InfoTellsTheReadingAndEachFrame)
{
    dir.WriteFile("Frames.qbb",
                  File("QBB16BIT", 2, Opaque16(1, 1, {1}) + Opaque16(2, 3, {0, 0, 0, 0, 0, 0})));
    // The uppercase .RLE name and the .gam name are still read as engine bitmap files.
    dir.WriteFile("runs.RLE", File("QBBRLE8B", 1, RunLength8()));
    // The Int32 fields are logical width and height, then stored x and y, then stored width and
    // height, as this info line and crop.qbb's case show. Here nothing is stored.
    dir.WriteFile(
        "crop.gam",
        File("QBB16BAC", 1, ByteWriter().Int32(30).Int32(20).Int32(4).Int32(5).Int32(0).Int32(0).bytes));
    // Several files in one call are reported in argument order, each followed by its frames.
    const Result result = Run("info Frames.qbb runs.RLE crop.gam");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out,
              "Frames.qbb: engine bitmap file, 2 frames\n"
              "  frame 0: Bitmap_16bit, 1 x 1, stored 1 x 1 at (0, 0)\n"
              "  frame 1: Bitmap_16bit, 2 x 3, stored 2 x 3 at (0, 0)\n"
              "runs.RLE: engine bitmap file, 1 frame\n"
              "  frame 0: Bitmap_RLE8, 4 x 1, stored 3 x 1 at (1, 0)\n"
              "crop.gam: engine bitmap file, 1 frame\n"
              "  frame 0: Bitmap_16bitAlphaCrop, 30 x 20, stored 0 x 0 at (4, 5)\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(QbbToolTest, UnreadableInputGivesOneLineAndExitCode1)
{
    dir.WriteFile("Frames.qbb", File("QBB16BIT", 2, Opaque16(1, 1, {1}) + Opaque16(1, 1, {2})));
    dir.WriteFile("junk.qbb", "not a bitmap file at all");
    dir.WriteFile("empty.qbb", "");
    // Each line fails in its own way: a missing file, content that is no bitmap file, an empty
    // file, a frame past the last of two, and an output folder that does not exist.
    const char* commands[] = {
        "info missing.qbb",
        "info junk.qbb",
        "info empty.qbb",
        "topng missing.qbb out.png",
        "topng junk.qbb out.png",
        "topng Frames.qbb out.png --frame 2",
        "topng Frames.qbb no/such/folder/out.png",
    };
    for (const char* command : commands) {
        const Result result = Run(command);
        EXPECT_EQ(result.code, 1) << command;
        // Exactly one newline on standard error, and it must start with the tool's name.
        EXPECT_EQ(Lines(result.err), 1) << command << ": " << result.err;
        EXPECT_EQ(result.err.rfind("qbbtool: ", 0), 0u) << command << ": " << result.err;
        // The failed commands write no out.png, including those that fail only after reading their
        // input.
        EXPECT_FALSE(dir.Exists("out.png")) << command;
    }
}

// The readable files are still shown; the exit code tells of the other.
TEST_F(QbbToolTest, InfoGoesOnPastAnUnreadableFile)
{
    dir.WriteFile("good.qbb", File("QBB16BIT", 1, Opaque16(1, 1, {1})));
    const Result result = Run("info missing.qbb good.qbb");
    // Exit 1 even though good.qbb was still described on standard output.
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(
        result.out,
        "good.qbb: engine bitmap file, 1 frame\n  frame 0: Bitmap_16bit, 1 x 1, stored 1 x 1 at (0, 0)\n");
    EXPECT_NE(result.err.find("missing.qbb"), std::string::npos);
}

// Wrong usage gives the usage text and exit code 2; a wrong option or value
// is named first, on a line of its own.
TEST_F(QbbToolTest, WrongUsageGivesTheUsageAndExitCode2)
{
    dir.WriteFile("good.qbb", File("QBB16BIT", 1, Opaque16(1, 1, {1})));
    const struct {
        const char* command;
        const char* named; // the line before the usage, or "" for none
    } cases[] = {
        {"", ""},
        {"info", ""},
        {"topng good.qbb", ""},
        {"show good.qbb", ""},
        {"topng good.qbb out.png --frame", "qbbtool: --frame: a value must follow it\n"},
        {"topng good.qbb out.png --frame -1",
         "qbbtool: --frame -1: a whole number from 0 to 2147483647 is wanted\n"},
        {"topng good.qbb out.png --frame abc",
         "qbbtool: --frame abc: a whole number from 0 to 2147483647 is wanted\n"},
        {"topng good.qbb out.png --frame 1x",
         "qbbtool: --frame 1x: a whole number from 0 to 2147483647 is wanted\n"},
        {"topng good.qbb out.png --cels 0", "qbbtool: --cels 0: a whole number from 1 to 65535 is wanted\n"},
        {"topng good.qbb out.png --transformation 6",
         "qbbtool: --transformation 6: a whole number from 0 to 5 is wanted\n"},
        {"topng good.qbb out.png --scale 2", "qbbtool: --scale: no such option\n"},
        {"convert good.qbb out.qbb --class Foo",
         "qbbtool: --class Foo: the classes are 16bit, 16bitAlpha, 16bitAlphaCrop, Alpha, RLE8, RLE16\n"},
        {"convert good.qbb out.qbb", "qbbtool: --class C is needed\n"},
        {"text font.png hi out.png --color red",
         "qbbtool: --color red: a colour of six hexadecimal digits, RRGGBB, is wanted\n"},
    };
    for (const auto& c : cases) {
        const Result result = Run(c.command);
        EXPECT_EQ(result.code, 2) << c.command;
        // Every usage error prints the usage text beginning with its info line. When an option or
        // value is at fault, its own line comes first.
        const std::string usage = std::string(c.named) + "usage: qbbtool info FILE...\n";
        EXPECT_EQ(result.err.rfind(usage, 0), 0u) << c.command << ": " << result.err;
        EXPECT_FALSE(dir.Exists("out.png")) << c.command;
    }
    // --help is not a usage error: the usage goes to standard output and the exit code is 0.
    const Result help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: qbbtool", 0), 0u);
}

// An image as ImageMagick decodes it (the fixtures' reference), cut into
// cels stacked top to bottom.
struct Reference {
    // Loads the reference RGBA dump, four bytes per pixel, with the cels stacked top to bottom,
    // each width x height.
    Reference(const std::string& name, int imageWidth, int celHeight)
        : bytes(ImageFiles::Read("reference/" + name + ".rgba"))
        , width(imageWidth)
        , height(celHeight)
    { }

    Rgba At(int x, int y, int cel = 0) const
    {
        // The pixel index is cel * height * width + y * width + x, times four bytes. With width 20
        // and height 14, cel 1 at (3, 2) is (280 + 40 + 3) * 4 = 1292.
        const size_t i =
            (size_t(cel) * size_t(height) * size_t(width) + size_t(y) * size_t(width) + size_t(x)) * 4;
        return {uint8_t(bytes[i]), uint8_t(bytes[i + 1]), uint8_t(bytes[i + 2]), uint8_t(bytes[i + 3])};
    }

    // What the tool writes for an imported pixel: each channel cut to RGB565
    // and widened back, alpha as it is.
    static Rgba ThroughRgb565(Rgba c)
    {
        // Truncating and then widening: r = 200 gives r5 = 25, then (25 << 3) | (25 >> 2) = 206. g
        // = 200 gives g6 = 50, then 200 | 3 = 203.
        const int r5 = c.r >> 3;
        const int g6 = c.g >> 2;
        const int b5 = c.b >> 3;
        return {(r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2), c.a};
    }

    std::string bytes;
    int width;
    int height;
};

// Transparent pixels are compared by alpha alone: whether their colour
// survives depends on the crop.
void ExpectSamePixels(const std::vector<Rgba>& written, int width, int height,
                      const std::function<Rgba(int, int)>& expected, const std::string& what)
{
    // The size is checked first, so that the indexing below stays inside the vector.
    ASSERT_EQ(written.size(), size_t(width) * size_t(height)) << what;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba want = Reference::ThroughRgb565(expected(x, y));
            const Rgba got = written[size_t(y) * size_t(width) + size_t(x)];
            // A wanted alpha of 0 only requires the written alpha to be 0. Any other pixel must
            // match all four channels.
            if (want.a == 0 ? got.a != 0 : !(got == want)) {
                // Only the first three mismatches are reported, to keep the output short. The
                // total is checked at the end.
                if (++wrong <= 3) {
                    ADD_FAILURE() << what << " at " << x << ", " << y << ": " << testing::PrintToString(got)
                                  << " instead of " << testing::PrintToString(want);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST_F(QbbToolTest, ToPngWritesAnImportedImageAsTheEngineHoldsIt)
{
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"png/rgba8.png", 23, 17},
        {"png/palette_trns.png", 23, 17},
        {"png/rgb16.png", 23, 17},
        {"jpg/photo.jpg", 32, 24},
        {"tga/type1_map32_alpha.tga", 0, 0},
    };
    for (const auto& c : cases) {
        // Drops the fixture folder, so "png/rgba8.png" becomes "rgba8.png". This is both the
        // file's name in the directory and its reference's name.
        const std::string name = std::string(c.file).substr(std::string(c.file).find('/') + 1);
        dir.WriteFile(name, ImageFiles::Read(c.file));
        const Result result = Run("topng " + name + " out.png");
        ASSERT_EQ(result.code, 0) << c.file << ": " << result.err;
        int width = 0;
        int height = 0;
        const std::vector<Rgba> written = ReadPng("out.png", width, height);
        if (c.width > 0) {
            EXPECT_EQ(width, c.width) << c.file;
            EXPECT_EQ(height, c.height) << c.file;
        }
        const Reference reference(name, width, height);
        ExpectSamePixels(
            written, width, height, [&](int x, int y) { return reference.At(x, y); }, c.file);
    }
}

TEST_F(QbbToolTest, ToPngTurnsAndCutsAnImportedImageAsLoadingDoes)
{
    dir.WriteFile("shapes.png", ImageFiles::Read("png/rgba8.png"));
    const Reference reference("rgba8.png", 23, 17);
    const int W = 23;
    const int H = 17;
    // The stored pixel each logical one of a turned image shows.
    const struct {
        int transformation;
        int width, height;
        std::function<Rgba(int, int)> source;
    } cases[] = {
        {0, W, H, [&](int x, int y) { return reference.At(x, y); }},
        {1, H, W, [&](int x, int y) { return reference.At(y, H - 1 - x); }},
        {2, W, H, [&](int x, int y) { return reference.At(W - 1 - x, H - 1 - y); }},
        {3, H, W, [&](int x, int y) { return reference.At(W - 1 - y, x); }},
        {4, W, H, [&](int x, int y) { return reference.At(W - 1 - x, y); }},
        {5, W, H, [&](int x, int y) { return reference.At(x, H - 1 - y); }},
    };
    for (const auto& c : cases) {
        const Result result =
            Run("topng shapes.png out.png --transformation " + std::to_string(c.transformation));
        ASSERT_EQ(result.code, 0) << result.err;
        int width = 0;
        int height = 0;
        const std::vector<Rgba> written = ReadPng("out.png", width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        ExpectSamePixels(
            written, c.width, c.height, c.source, "transformation " + std::to_string(c.transformation));
    }

    // Two cels of 8 rows; the seventeenth row belongs to none.
    const Result cut = Run("topng shapes.png out.png --cels 2 --frame 1");
    ASSERT_EQ(cut.code, 0) << cut.err;
    int width = 0;
    int height = 0;
    const std::vector<Rgba> written = ReadPng("out.png", width, height);
    EXPECT_EQ(height, 8);
    ExpectSamePixels(
        written, W, 8, [&](int x, int y) { return reference.At(x, y + 8); }, "cel 1 of 2");
    // Frame 2 does not exist among two cels, so the command fails with exit 1.
    EXPECT_EQ(Run("topng shapes.png out.png --cels 2 --frame 2").code, 1);
}

TEST_F(QbbToolTest, AGifAnimationGivesOneFramePerCel)
{
    dir.WriteFile("anim.gif", ImageFiles::Read("gif/anim.gif"));
    const Reference reference("anim.gif", 20, 14);
    std::string expectedInfo = "anim.gif: imported image, 4 frames\n";
    for (int cel = 0; cel < 4; ++cel) {
        // Each GIF frame becomes one frame of the import, compared with its own cel of the
        // reference dump.
        const Result result = Run("topng anim.gif out.png --frame " + std::to_string(cel));
        ASSERT_EQ(result.code, 0) << result.err;
        int width = 0;
        int height = 0;
        const std::vector<Rgba> written = ReadPng("out.png", width, height);
        ExpectSamePixels(
            written,
            20,
            14,
            [&](int x, int y) { return reference.At(x, y, cel); },
            "frame " + std::to_string(cel));
        // The stored area is the box of the cel's visible pixels.
        int left = 20, top = 14, right = -1, bottom = -1;
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (reference.At(x, y, cel).a != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // The info line each frame must show: logical 20 x 14, with the stored size and position
        // of that box.
        expectedInfo += "  frame " + std::to_string(cel) + ": Bitmap_16bitAlphaCrop, 20 x 14, stored " +
            std::to_string(right - left + 1) + " x " + std::to_string(bottom - top + 1) + " at (" +
            std::to_string(left) + ", " + std::to_string(top) + ")\n";
    }
    const Result info = Run("info anim.gif");
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_EQ(info.out, expectedInfo);
}

TEST_F(QbbToolTest, AnImageNoDecoderTakesOrOneNamedAsABitmapFileIsUnreadable)
{
    dir.WriteFile("junk.png", "\x89PNG but not really");
    dir.WriteFile("anim.gam", ImageFiles::Read("gif/anim.gif"));
    dir.WriteFile("empty.gif", "");
    // A file that no decoder accepts, a GIF under a name read as an engine bitmap file, and an
    // empty file.
    for (const char* command :
         {"info junk.png", "topng junk.png out.png", "info anim.gam", "topng empty.gif out.png"}) {
        const Result result = Run(command);
        EXPECT_EQ(result.code, 1) << command;
        EXPECT_EQ(Lines(result.err), 1) << command << ": " << result.err;
        EXPECT_FALSE(dir.Exists("out.png")) << command;
    }
}

// Pipes, standard input and process substitution: the tool, and the engine
// under it, open the file once, so its bytes are read as a plain file's.
TEST_F(QbbToolTest, APipeOrStandardInputReadsAsAPlainFile)
{
    dir.WriteFile("disc.png", ImageFiles::Read("png/rgba8.png"));
    const Result plain = Run("info disc.png");
    ASSERT_EQ(plain.code, 0) << plain.err;
    // From the first colon on, so the file's name may differ between runs but the frame
    // description must not.
    const std::string frames = plain.out.substr(plain.out.find(':'));
    ASSERT_EQ(Run("topng disc.png plain.png").code, 0);

    // A named pipe fed by a background cat, kept under a timeout so that cat cannot wait forever
    // on a reader that never opens it. Then a pipe to /dev/stdin, a redirection, and a process
    // substitution path.
    const char* commandLines[] = {
        "mkfifo pipe.png && { timeout 30 cat disc.png >pipe.png & } && qbbtool info pipe.png",
        "cat disc.png | qbbtool info /dev/stdin",
        "qbbtool info /dev/stdin <disc.png",
        "qbbtool info <(cat disc.png)",
    };
    for (const char* commandLine : commandLines) {
        const Result result = Shell(commandLine);
        EXPECT_EQ(result.code, 0) << commandLine << ": " << result.err;
        // If the output has no colon, std::min makes substr start at the end and return an empty
        // string rather than throw.
        EXPECT_EQ(result.out.substr(std::min(result.out.find(':'), result.out.size())), frames)
            << commandLine;
        EXPECT_EQ(result.err, "") << commandLine;
    }
    const Result piped = Shell("cat disc.png | qbbtool topng /dev/stdin piped.png");
    ASSERT_EQ(piped.code, 0) << piped.err;
    // The PNG written from a pipe must be byte for byte the one written from the file itself.
    EXPECT_EQ(dir.ReadFile("piped.png"), dir.ReadFile("plain.png"));
}

// What stops a file from being read is said in the system's words, and a
// file a decoder took and refused is not called one no decoder reads.
TEST_F(QbbToolTest, AnInputThatCannotBeReadSaysWhy)
{
    const std::string png = ImageFiles::Read("png/rgba8.png");
    dir.WriteFile("disc.png", png);
    // The image data's chunk with a wrong checksum.
    std::string badCrc = png;
    // A PNG chunk is a big-endian length, a four-byte type, the data and a CRC. From the type's
    // position, the data starts 4 bytes on and the CRC follows the data.
    const size_t idat = badCrc.find("IDAT");
    // The length is read from the last two of its four big-endian bytes, which sit just before the
    // type.
    const size_t length = size_t(uint8_t(png[idat - 2])) << 8 | uint8_t(png[idat - 1]);
    // XOR with 0x55 alters the CRC's first byte, so the data stays intact but no longer matches
    // its checksum.
    badCrc[idat + 4 + length] = char(badCrc[idat + 4 + length] ^ 0x55);
    dir.WriteFile("bad.png", badCrc);
    // A folder with an image's name: opening it as a file fails with "Is a directory".
    dir.MakeDirectory("folder.png");
    dir.WriteFile("secret.png", png);
    std::filesystem::permissions(dir / "secret.png", std::filesystem::perms::none);
    // Root reads whatever the mode bits say: the refusal is then another user's.
    std::filesystem::permissions(
        dir.Root(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    // As root, the tool is run as another user and group with no supplementary groups, so the mode
    // bits apply and the open is refused.
    const std::string asAnotherUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

    const struct {
        std::string commandLine;
        std::string err;
    } cases[] = {
        {"qbbtool info missing.png", "qbbtool: missing.png: No such file or directory\n"},
        {"qbbtool topng missing.qbb out.png", "qbbtool: missing.qbb: No such file or directory\n"},
        {"qbbtool info folder.png", "qbbtool: folder.png: Is a directory\n"},
        {"qbbtool info disc.png/inside.png", "qbbtool: disc.png/inside.png: Not a directory\n"},
        {asAnotherUser + "'" QBBTOOL_PATH "' topng secret.png out.png",
         "qbbtool: secret.png: Permission denied\n"},
        {"qbbtool info bad.png", "qbbtool: bad.png: PNG file could not be decoded: IDAT: CRC error\n"},
    };
    for (const auto& c : cases) {
        const Result result = Shell(c.commandLine);
        EXPECT_EQ(result.code, 1) << c.commandLine;
        EXPECT_EQ(result.err, c.err) << c.commandLine;
        EXPECT_FALSE(dir.Exists("out.png")) << c.commandLine;
    }
}

// The exit status and the peak memory of the tool, run in the test's
// directory with its output thrown away.
struct Measured {
    int code = -1;
    long peakKilobytes = 0;
};

Measured RunMeasured(const TempDirectory& dir, const std::string& arguments)
{
    // exec replaces sh with the tool in the same process, so the rusage wait4 returns is the
    // tool's own.
    const std::string script =
        "cd '" + dir.Root().string() + "' && exec '" QBBTOOL_PATH "' " + arguments + " >/dev/null 2>&1";
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    Measured measured;
    pid_t child = 0;
    // The shell gets this process's environment. If the spawn fails, code stays -1 and the peak
    // stays 0.
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return measured;
    }
    int status = 0;
    rusage usage{};
    // wait4 also fills the child's rusage. The fields are set only on a normal exit, and on Linux
    // ru_maxrss is in kilobytes.
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        measured.code = WEXITSTATUS(status);
        measured.peakKilobytes = usage.ru_maxrss;
    }
    return measured;
}

// Every imported file is first offered to the TGA decoder's test: of a
// large file that is no TGA it reads the header, not the whole file.
TEST_F(QbbToolTest, ALargeFileThatIsNoImageIsNotReadWhole)
{
    {
        // The stream is a temporary and is closed at the end of its full expression, before the
        // file is resized.
        std::ofstream(dir / "large.bin") << "not an image";
    }
    // 1 GiB. Without the bound below, reading the file whole would show in the peak memory.
    std::filesystem::resize_file(dir / "large.bin", 1LL << 30); // sparse: costs no disk
    const Measured measured = RunMeasured(dir, "info large.bin");
    EXPECT_EQ(measured.code, 1);
    // 256 * 1024 kilobytes is 256 MiB, a quarter of the file's size.
    EXPECT_LT(measured.peakKilobytes, 256 * 1024);
}

// A cropped frame stores little but can be 8000 x 8000 pixels wide, which
// the PNG needs whole: with too little memory for that, one line.
TEST_F(QbbToolTest, AFrameTooLargeForTheMemoryGivesOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitiser needs more address space than the limit leaves";
#endif
    // One frame, 8000 x 8000 logical with a single white opaque pixel stored at (0, 0). The file
    // is tiny, but the PNG needs every pixel.
    dir.WriteFile("huge.qbb",
                  File("QBB16BAC",
                       1,
                       ByteWriter()
                           .Int32(8000)
                           .Int32(8000)
                           .Int32(0)
                           .Int32(0)
                           .Int32(1)
                           .Int32(1)
                           .UInt16(0xFFFF)
                           .Byte(255)
                           .bytes));
    // ulimit -v caps the virtual memory of the shell and of the tool it starts, in units of 1024
    // bytes.
    const Result result = Shell("ulimit -v 400000 && qbbtool topng huge.qbb out.png");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "qbbtool: huge.qbb: frame 0: not enough memory for its pixels\n");
    EXPECT_FALSE(dir.Exists("out.png"));
}

// Frames runs topng once for each frame into frame.png and reads each back. A frame that fails
// adds an empty vector through EXPECT and does not stop the loop.
class QbbToolConvertTest : public QbbToolTest {
protected:
    // Every frame of the file as topng writes it; the size of the last.
    std::vector<std::vector<Rgba>> Frames(const std::string& file, int count, int& width, int& height)
    {
        std::vector<std::vector<Rgba>> frames;
        for (int i = 0; i < count; ++i) {
            const Result result = Run("topng " + file + " frame.png --frame " + std::to_string(i));
            EXPECT_EQ(result.code, 0) << file << " frame " << i << ": " << result.err;
            frames.push_back(ReadPng("frame.png", width, height));
        }
        return frames;
    }
};

TEST_F(QbbToolConvertTest, EveryClassGivesBackTheFramesItKeeps)
{
    dir.WriteFile("shapes.png", ImageFiles::Read("png/rgba8.png"));
    dir.WriteFile("anim.gif", ImageFiles::Read("gif/anim.gif"));
    // What each class keeps of a source pixel; alpha 0 is compared alone.
    const struct {
        // What each class keeps of a source pixel: 16bit drops alpha to opaque, Alpha keeps only
        // alpha and draws white, and the others keep the pixel whole.
        const char* name;
        const char* type;
        std::function<Rgba(Rgba)> keeps;
    } classes[] = {
        {"16bit",
         "Bitmap_16bit",
         [](Rgba p) {
             return Rgba{p.r, p.g, p.b, 255};
         }},
        {"16bitAlpha", "Bitmap_16bitAlpha", [](Rgba p) { return p; }},
        {"16bitAlphaCrop", "Bitmap_16bitAlphaCrop", [](Rgba p) { return p; }},
        {"alpha",
         "Bitmap_Alpha",
         [](Rgba p) {
             return Rgba{255, 255, 255, p.a};
         }},
        {"RLE8", "Bitmap_RLE8", [](Rgba p) { return p; }},
        {"RLE16", "Bitmap_RLE16", [](Rgba p) { return p; }},
    };
    const struct {
        const char* file;
        int frames;
    } sources[] = {{"shapes.png", 1}, {"anim.gif", 4}};
    for (const auto& source : sources) {
        int width = 0;
        int height = 0;
        // The source's frames as topng writes them, which is what every class is compared with.
        const auto original = Frames(source.file, source.frames, width, height);
        for (const auto& c : classes) {
            const std::string what = std::string(source.file) + " as " + c.name;
            // Each class converts into the same out.qbb, overwriting the last.
            const Result result = Run(std::string("convert ") + source.file + " out.qbb --class " + c.name);
            ASSERT_EQ(result.code, 0) << what << ": " << result.err;
            EXPECT_EQ(result.err, "");
            const Result info = Run("info out.qbb");
            EXPECT_NE(info.out.find(std::to_string(source.frames) + " frame"), std::string::npos) << what;
            // One header line plus one line for each frame.
            EXPECT_EQ(Lines(info.out), 1 + source.frames) << info.out;
            EXPECT_NE(info.out.find(std::string(": ") + c.type + ", "), std::string::npos) << info.out;
            const auto converted = Frames("out.qbb", source.frames, width, height);
            for (int f = 0; f < source.frames; ++f) {
                ASSERT_EQ(converted[f].size(), original[f].size()) << what;
                int wrong = 0;
                for (size_t i = 0; i < original[f].size(); ++i) {
                    const Rgba want = c.keeps(original[f][i]);
                    const Rgba got = converted[f][i];
                    // The bool adds 0 or 1. Where the wanted pixel is fully transparent, only the
                    // alpha is compared.
                    wrong += want.a == 0 ? got.a != 0 : !(got == want);
                }
                EXPECT_EQ(wrong, 0) << what << ", frame " << f;
            }
        }
    }
}

TEST_F(QbbToolConvertTest, TheTransformationTurnsEngineBitmapFilesToo)
{
    dir.WriteFile("shapes.png", ImageFiles::Read("png/rgba8.png"));
    // The same image as an engine bitmap file, so the transformation is checked on both kinds of
    // input.
    ASSERT_EQ(Run("convert shapes.png plain.qbb --class 16bitAlpha").code, 0);
    for (const char* source : {"shapes.png", "plain.qbb"}) {
        const Result result =
            Run(std::string("convert ") + source + " turned.qbb --class RLE16 --transformation 1");
        ASSERT_EQ(result.code, 0) << result.err;
        ASSERT_EQ(Run("topng turned.qbb turned.png").code, 0);
        ASSERT_EQ(Run("topng shapes.png expected.png --transformation 1").code, 0);
        int width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
        const auto got = ReadPng("turned.png", width, height);
        const auto want = ReadPng("expected.png", expectedWidth, expectedHeight);
        // The 23 x 17 image turned by transformation 1 becomes 17 wide and 23 high.
        EXPECT_EQ(width, 17);
        EXPECT_EQ(height, 23);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(want[i].a == 0 ? got[i].a == 0 : got[i] == want[i]) << source << ", pixel " << i;
        }
    }
}

TEST_F(QbbToolConvertTest, Rle8OfTooManyColoursIsRefusedOrQuantised)
{
    dir.WriteFile("photo.jpg", ImageFiles::Read("jpg/photo.jpg"));
    const Result refused = Run("convert photo.jpg out.rle --class RLE8");
    EXPECT_EQ(refused.code, 1);
    // The count of distinct colours found in the photo is part of the message, along with the
    // option that would allow it.
    EXPECT_EQ(refused.err,
              "qbbtool: photo.jpg: frame 0: 682 colours, more than the 255 of a run-length 8-bit frame's "
              "palette (--quantize reduces them)\n");
    EXPECT_FALSE(dir.Exists("out.rle"));

    // The class name is accepted in lower case.
    const Result quantised = Run("convert photo.jpg out.rle --class rle8 --quantize");
    ASSERT_EQ(quantised.code, 0) << quantised.err;
    int width = 0, height = 0;
    ASSERT_EQ(Run("topng photo.jpg original.png").code, 0);
    ASSERT_EQ(Run("topng out.rle quantised.png").code, 0);
    const auto original = ReadPng("original.png", width, height);
    const auto got = ReadPng("quantised.png", width, height);
    ASSERT_EQ(got.size(), original.size());
    std::set<std::tuple<int, int, int>> colours;
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        colours.insert({got[i].r, got[i].g, got[i].b});
        EXPECT_EQ(got[i].a, 255);
        // Per pixel, the sum of the absolute differences of the three channels. The worst one
        // allowed is 48.
        worst = std::max(worst,
                         std::abs(got[i].r - original[i].r) + std::abs(got[i].g - original[i].g) +
                             std::abs(got[i].b - original[i].b));
    }
    EXPECT_LE(colours.size(), 255u);
    EXPECT_LE(worst, 48) << "the palette's colours are far from the picture's";
}

TEST_F(QbbToolConvertTest, WrongNamesAndUnwritableOutputWriteNothing)
{
    dir.WriteFile("shapes.png", ImageFiles::Read("png/rgba8.png"));
    // An output named like an image is refused as usage, with exit 2: it is the name, not the
    // content, that decides how the engine reads a file.
    const Result imageName = Run("convert shapes.png out.png --class 16bit");
    EXPECT_EQ(imageName.code, 2);
    EXPECT_EQ(imageName.err,
              "qbbtool: out.png: the engine would import a file of this name as an image; name it as an "
              "engine bitmap file, such as NAME.qbb\n");
    // No --class, an unknown class, and --cels without its value: all are usage errors, and none
    // writes out.qbb.
    EXPECT_EQ(Run("convert shapes.png out.qbb").code, 2);
    EXPECT_EQ(Run("convert shapes.png out.qbb --class 24bit").code, 2);
    EXPECT_EQ(Run("convert shapes.png out.qbb --class RLE8 --cels").code, 2);
    EXPECT_FALSE(dir.Exists("out.qbb"));

    const Result noFolder = Run("convert shapes.png missing/out.qbb --class 16bit");
    EXPECT_EQ(noFolder.code, 1);
    // find returning 0 means the message starts with this text. The system's reason after it is
    // not pinned.
    EXPECT_EQ(noFolder.err.find("qbbtool: missing/out.qbb: cannot be written"), 0u) << noFolder.err;
    EXPECT_EQ(Run("convert absent.png out.qbb --class 16bit").code, 1);
    EXPECT_FALSE(dir.Exists("out.qbb"));
}

TEST_F(QbbToolTest, PackStoresEveryFileAsZipReadsIt)
{
    const std::string picture = ImageFiles::Read("png/rgba8.png");
    const std::string big(200000, 'b');
    dir.WriteFile("game/Texture/Disc.png", picture);
    dir.WriteFile("game/Honeylines.xml", "<lines/>");
    dir.WriteFile("game/Music/deep/Big.bin", big);
    dir.WriteFile("game/Empty.txt", "");
    dir.MakeDirectory("game/Nothing");

    // The archive inside the folder it packs is left out of itself, and
    // the same folder packs to the same bytes.
    const Result packed = Run("pack game game/Pack.zip");
    ASSERT_EQ(packed.code, 0) << packed.err;
    const std::string first = dir.ReadFile("game/Pack.zip");
    ASSERT_EQ(Run("pack game game/Pack.zip").code, 0);
    EXPECT_EQ(dir.ReadFile("game/Pack.zip"), first);

    // unzip -Z1 lists the names, -tqq tests every entry, and the grep counts the entries stored
    // without compression.
    const Result listed = Shell("unzip -Z1 game/Pack.zip && unzip -tqq game/Pack.zip && echo tested && "
                                "unzip -Zv game/Pack.zip | grep -c 'compression method: *none'");
    // The names come in sorted order, with folders as path prefixes. The empty folder and the
    // archive itself are not listed, and all four files are stored without compression.
    EXPECT_EQ(listed.out, "Empty.txt\nHoneylines.xml\nMusic/deep/Big.bin\nTexture/Disc.png\ntested\n4\n")
        << listed.err;
    EXPECT_EQ(Shell("unzip -p game/Pack.zip Texture/Disc.png").out, picture);
    EXPECT_EQ(Shell("unzip -p game/Pack.zip Music/deep/Big.bin").out, big);
    // No temporary .partial file is left once the archive is written.
    EXPECT_FALSE(dir.Exists("game/Pack.zip.partial"));
}

TEST_F(QbbToolTest, PackRefusesWhatTheEngineCannotMountAndWritesNothing)
{
    const struct {
        const char* file1;
        const char* file2;
        const char* message;
    } cases[] = {
        {"a/Texture/Disc.png",
         "a/texture/disc.PNG",
         "qbbtool: a: Texture/Disc.png and texture/disc.PNG differ only in letter case, which the engine "
         "does "
         "not tell apart\n"},
        {"a/ok.txt",
         "a/back\\slash.txt",
         "qbbtool: a: back\\slash.txt has a backslash in its name: the engine would not mount the archive\n"},
        // A drive letter to the engine, whatever the system packing it says.
        {"a/ok.txt",
         "a/a:b.txt",
         "qbbtool: a: a:b.txt is an absolute path: the engine would not mount the archive\n"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh folder, so one case's files do not reach the next.
        std::filesystem::remove_all(dir / "a");
        dir.WriteFile(c.file1, "1");
        dir.WriteFile(c.file2, "2");
        const Result result = Run("pack a out.zip");
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_FALSE(dir.Exists("out.zip"));
        EXPECT_FALSE(dir.Exists("out.zip.partial"));
    }
    EXPECT_EQ(Run("pack missing out.zip").err, "qbbtool: missing: not a folder\n");
    std::filesystem::remove_all(dir / "a");
    dir.WriteFile("a/x.txt", "x");
    const Result unwritable = Run("pack a nowhere/out.zip");
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_EQ(unwritable.err.find("qbbtool: nowhere/out.zip: cannot be written"), 0u) << unwritable.err;
    // Without an archive name, pack is a usage error.
    EXPECT_EQ(Run("pack a").code, 2);
}

TEST_F(QbbToolTest, PackLeavesItsArchiveOutHoweverItsPathIsSpelt)
{
    dir.WriteFile("d/Honeylines.xml", "<lines/>");
    dir.WriteFile("d/Texture/Disc.png", "disc");
    // link points to d, so the folder and the archive can name the same place by different
    // spellings.
    std::filesystem::create_directory_symlink("d", dir / "link");
    const struct {
        const char* folder;
        const char* archive;
        const char* inside; // the archive's name under the folder
    } cases[] = {
        {"d", "d/../d/x.zip", "x.zip"},
        {".", "x.zip", "x.zip"},
        {"./d", "d/Texture/x.zip", "Texture/x.zip"},
        {"link", "d/x.zip", "x.zip"},
        {"d", "link/x.zip", "x.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " into " + c.archive);
        // Packed twice: the second time the first archive is there to find,
        // and so is a temporary file left by a pack that was killed.
        ASSERT_EQ(Run(std::string("pack ") + c.folder + " " + c.archive).code, 0);
        // A leftover temporary for the same archive: it must neither be packed nor remain
        // afterwards.
        dir.WriteFile(std::string(c.archive) + ".partial", "left over");
        const Result again = Run(std::string("pack ") + c.folder + " " + c.archive);
        ASSERT_EQ(again.code, 0) << again.err;
        const std::string listed = Shell(std::string("unzip -Z1 ") + c.archive).out;
        // The archive's name under the folder is not in the listing, while the folder's own files
        // are.
        EXPECT_EQ(listed.find(c.inside), std::string::npos) << listed;
        EXPECT_NE(listed.find("Honeylines.xml"), std::string::npos) << listed;
        EXPECT_FALSE(dir.Exists(std::string(c.archive) + ".partial"));
        std::filesystem::remove(dir / c.archive);
    }
}

// Long names fill the central directory, which the engine reads only up to
// 16 MiB: 16,400 files of 1,008-byte paths are refused before anything is written.
TEST_F(QbbToolTest, PackRefusesADirectoryTheEngineWouldNotRead)
{
    // Under a, the folder path is 3 * 250 letters plus three slashes, 753 characters. Each file
    // name is 6 digits plus 249 letters, 255 characters, giving 1008 per path.
    const std::string folder =
        "a/" + std::string(250, 'f') + "/" + std::string(250, 'g') + "/" + std::string(250, 'h') + "/";
    dir.MakeDirectory(folder);
    for (int i = 0; i < 16400; ++i) {
        // Each file is created empty by a temporary stream.
        std::ofstream(dir / (folder + std::to_string(100000 + i) + std::string(249, 'n')));
    }
    const Result result = Run("pack a out.zip");
    EXPECT_EQ(result.code, 1);
    // 16400 names of 1008 bytes take 16,531,200 bytes. ZIP's fixed 46 bytes for each central
    // directory entry add 754,400, for 17,285,600.
    EXPECT_EQ(
        result.err,
        "qbbtool: a: the names of its 16400 files make a central directory of 17285600 bytes, more than "
        "the 16777216 the engine reads\n");
    EXPECT_FALSE(dir.Exists("out.zip"));
}

// A write that fails half way (here at the 1 KiB the file size limit allows)
// leaves no file, and a file already there as it was. A device is written in
// place and kept.
TEST_F(QbbToolTest, AWriteThatFailsLeavesNoPartialFile)
{
    dir.WriteFile("Font.png", ImageFiles::ReadGameData("Fonts/Font.png"));
    dir.WriteFile("game/Big.bin", std::string(5000, 'b'));
    const std::string face = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    std::vector<std::pair<std::string, std::string>> cases = {
        {"topng Font.png OUT", "out.png"},
        {"convert Font.png OUT --class 16bitAlpha", "out.qbb"},
        {"text Font.png 'How was your day? Long enough to fill a kilobyte.' OUT", "out.png"},
        {"pack game OUT", "out.zip"},
    };
    if (std::filesystem::exists(face)) {
        cases.push_back({"font " + face + " OUT", "out.png"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string command = c.first;
        // OUT in the command is replaced by the case's output name.
        command.replace(command.find("OUT"), 3, c.second);
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG ("File too large") instead
        // of killing the tool. ulimit -f 1 allows one block of 1024 bytes.
        const std::string limited = "trap '' XFSZ; ulimit -f 1; qbbtool " + command;
        const Result failed = Shell(limited);
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.err, "qbbtool: " + c.second + ": cannot be written: File too large\n");
        EXPECT_FALSE(dir.Exists(c.second));
        EXPECT_FALSE(dir.Exists(c.second + ".partial"));

        // A file already there must keep its contents when the limited write fails.
        dir.WriteFile(c.second, "kept");
        EXPECT_EQ(Shell(limited).code, 1);
        EXPECT_EQ(dir.ReadFile(c.second), "kept");
        std::filesystem::remove(dir / c.second);
    }
    // Every write to /dev/full fails with ENOSPC.
    const Result full = Run("topng Font.png /dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "qbbtool: /dev/full: cannot be written: No space left on device\n");
    // The device is still a character device: it was written in place, not replaced by a file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // A link to the standard output, as /dev/stdout is, writes to a file or a pipe.
    std::filesystem::create_symlink("/proc/self/fd/1", dir / "stdout");
    // The symlink is given as the archive's name. Its output reaches a file and a pipe alike, and
    // the link is left in place.
    EXPECT_EQ(Shell("qbbtool pack game stdout > piped.zip && unzip -Z1 piped.zip").out, "Big.bin\n");
    EXPECT_EQ(Shell("qbbtool pack game stdout | cat > piped.zip && unzip -Z1 piped.zip").out, "Big.bin\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "stdout"));
}

TEST_F(QbbToolTest, APictureLargerThanLibpngWritesIsRefusedWritingNothing)
{
    // 1,100,000 x 1 logical pixels, one of them stored.
    dir.WriteFile("wide.qbb",
                  File("QBB16BAC",
                       1,
                       ByteWriter()
                           .Int32(1100000)
                           .Int32(1)
                           .Int32(0)
                           .Int32(0)
                           .Int32(1)
                           .Int32(1)
                           .UInt16(0xFFFF)
                           .Byte(255)
                           .bytes));
    const Result wide = Run("topng wide.qbb out.png");
    EXPECT_EQ(wide.code, 1);
    // The wide side is named, and the limit of 1000000 pixels a side is quoted.
    EXPECT_EQ(wide.err,
              "qbbtool: wide.qbb: frame 0: 1100000 x 1 pixels, more than the 1000000 a side libpng writes\n");
    EXPECT_FALSE(dir.Exists("out.png"));
}

TEST_F(QbbToolTest, FontRendersTheGameFontAsCommitted)
{
    const std::string face = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    if (!std::filesystem::exists(face)) {
        GTEST_SKIP() << face << " is not installed (fonts-comfortaa)";
    }
    const Result made = Run("font " + face + " Font.png");
    ASSERT_EQ(made.code, 0) << made.err;
    // The font's line positions are printed on success.
    EXPECT_EQ(made.out, "Font.png: cap height line 13, x-height line 20, base line 37\n");
    // The rendered font must match the committed game data byte for byte.
    EXPECT_TRUE(dir.ReadFile("Font.png") == ImageFiles::ReadGameData("Fonts/Font.png"));

    // A 12 x 12 cell is too small for the glyph named. The command fails and writes no file.
    const Result cramped = Run("font " + face + " small.png --cell 12 12");
    EXPECT_EQ(cramped.code, 1);
    EXPECT_NE(cramped.err.find("qbbtool: '!' does not fit in its cell\n"), std::string::npos) << cramped.err;
    EXPECT_FALSE(dir.Exists("small.png"));
    dir.WriteFile("notaface.ttf", "text");
    EXPECT_EQ(Run("font notaface.ttf x.png").err, "qbbtool: notaface.ttf: FreeType cannot read this face\n");
    // A size of 0 is refused as usage, before the face is read.
    EXPECT_EQ(Run("font notaface.ttf x.png --size 0").code, 2);
}

} // namespace

namespace {

class QbbToolTextTest : public QbbToolTest {
protected:
    void SetUp() override
    {
        // The committed game font is copied into each test's directory before the test runs.
        std::ifstream in(std::string(QUIBB_GAME_DATA_DIR) + "/Fonts/Font.png", std::ios::binary);
        dir.WriteFile("Font.png",
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
};

TEST_F(QbbToolTextTest, DrawsTheTextJustLargeEnoughInTheColoursAsked)
{
    const Result one = Run("text Font.png 'Hi!' one.png --color FF0000 --background 0000FF");
    ASSERT_EQ(one.code, 0) << one.err;
    int width = 0;
    int height = 0;
    const std::vector<Rgba> pixels = ReadPng("one.png", width, height);
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height));
    // The top-left pixel lies in the margin, so it shows the background colour exactly.
    EXPECT_EQ(pixels.front(), (Rgba{0, 0, 255, 255}));
    // Glyphs are tinted, so full red comes out a shade darker.
    EXPECT_GT(std::count_if(pixels.begin(),
                            pixels.end(),
                            [](const Rgba& c) { return c.r > 240 && c.g == 0 && c.b == 0; }),
              50);
    // The glyphs and a margin of 4: "Hi!" is about two cells wide, as high as "H".
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 100);
    EXPECT_LT(height, 56);

    // Wrapped, the same text takes two lines 60 apart.
    const Result two = Run("text Font.png 'Hi! Hi!' two.png --wrap 60 --align 1");
    ASSERT_EQ(two.code, 0) << two.err;
    int wrappedWidth = 0;
    int wrappedHeight = 0;
    ReadPng("two.png", wrappedWidth, wrappedHeight);
    EXPECT_EQ(wrappedWidth, width);
    EXPECT_EQ(wrappedHeight, height + 60);
}

// 40,000 W in one line are about 1.2 million pixels wide: no PNG holds them.
TEST_F(QbbToolTextTest, ALineTooLongForAPngIsRefusedWritingNothing)
{
    // head and tr turn 40000 zero bytes into 40000 W's. The escaped \\0 in the C++ literal reaches
    // tr as \0.
    const Result result = Shell("qbbtool text Font.png \"$(head -c 40000 /dev/zero | tr '\\0' W)\" long.png");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find(" pixels, more than the 1000000 a side libpng writes (--wrap N breaks the text "
                              "into lines)\n"),
              std::string::npos)
        << result.err;
    // The message must start with the picture's size, followed by the hint to wrap.
    EXPECT_EQ(result.err.find("qbbtool: the text would make a picture of "), 0u) << result.err;
    EXPECT_FALSE(dir.Exists("long.png"));
    EXPECT_FALSE(dir.Exists("long.png.partial"));
}

TEST_F(QbbToolTextTest, WrongUsageAndAMissingFont)
{
    // An output missing, a cell of 0 or with one number, a colour name, and alignment 3 are usage
    // errors with exit 2. A missing font is exit 1.
    const struct {
        const char* command;
        int code;
    } cases[] = {
        {"text Font.png 'Hi'", 2},
        {"text Font.png 'Hi' out.png --cell 0 56", 2},
        {"text Font.png 'Hi' out.png --cell 48", 2},
        {"text Font.png 'Hi' out.png --color red", 2},
        {"text Font.png 'Hi' out.png --align 3", 2},
        {"text Missing.png 'Hi' out.png", 1},
    };
    for (const auto& c : cases) {
        const Result result = Run(c.command);
        EXPECT_EQ(result.code, c.code) << c.command;
        EXPECT_FALSE(dir.Exists("out.png")) << c.command;
    }
    // A missing font file is reported as a file that cannot be opened.
    EXPECT_EQ(Run("text Missing.png 'Hi' out.png").err, "qbbtool: Missing.png: cannot open the file\n");
}

} // namespace
