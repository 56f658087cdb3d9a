/*
 * Checks the two run-length bitmap classes against files built by hand. Rle8 and Rle16 lay out a
 * section byte by byte through ByteWriter, BitmapFiles::File wraps it in a header, and MemoryAsset
 * feeds it to Load. Small tests pin exact pixels on a 0x1111 background for run kinds,
 * transparency, tint, clipping and streams that end early. Randomized tests draw the same picture
 * with Blit and with a pixel-by-pixel reference decoder, also under each BlitPath, and require
 * equal colour planes. Save must give back the loaded bytes, and the tests check which older
 * headers load. In a Bitmap_RLE8 stream a control byte below 128 repeats one entry that many
 * times, and from 128 up starts a literal of control minus 128 entries.
 */
#include "core/DynamicBuffer.h"
#include "render/BitmapStrip.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/Rgb565.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/BlitPaths.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MemoryAsset.h"
#include "tests/support/PlaneBitmap.h"
#include "tests/support/ReferenceDrawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes one for one into a std::string, the form that ByteWriter::Text and the expected
// file contents take.
std::string Str(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// width and height are the logical size, while hPitch by vPitch is the stored area that the
// streams cover, placed at hOffset, vOffset inside it.
struct Rle8 {
    uint16_t width = 0, height = 0, hPitch = 0, vPitch = 0, hOffset = 0, vOffset = 0;
    std::vector<uint16_t> palette;
    bool transparentIndex = false;
    // opaque holds one index byte per entry; translucent holds an alpha byte then an index byte
    // per entry, as ReferenceBlitRle8 reads them.
    Bytes opaque, translucent;

    // Layout in order: four 16-bit sizes, a palette count byte and its 16-bit colours, the
    // transparent-index flag, each stream as a 32-bit length then its bytes, and the two 16-bit
    // offsets last.
    std::string Section() const
    {
        ByteWriter w;
        w.UInt16(width).UInt16(height).UInt16(hPitch).UInt16(vPitch).Byte(uint8_t(palette.size()));
        for (uint16_t c : palette) {
            w.UInt16(c);
        }
        w.Byte(transparentIndex ? 1 : 0).Int32(int32_t(opaque.size())).Text(Str(opaque));
        w.Int32(int32_t(translucent.size())).Text(Str(translucent)).UInt16(hOffset).UInt16(vOffset);
        return w.bytes;
    }
    // count goes into the header as the frame count; FilesRoundTripAndCountFrames builds one with
    // 0.
    std::string File(int32_t count = 1) const { return BitmapFiles::File("QBBRLE8B", 0, count, Section()); }
};

// Entry i is 0x0841 times i + 1, so entry 0 is 0x0841 and entry 7 is 0x4208; none of the eight
// entries that Row uses equals the 0x1111 background, so tests can tell which pixels were drawn.
std::vector<uint16_t> Palette(int count)
{
    std::vector<uint16_t> palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(uint16_t(0x0841 * (i + 1)));
    }
    return palette;
}

// One row of 6 with a palette of 8 colours.
Rle8 Row(const Bytes& opaque, const Bytes& translucent, bool transparentIndex)
{
    Rle8 r;
    r.width = r.hPitch = 6;
    r.height = r.vPitch = 1;
    r.palette = Palette(8);
    r.transparentIndex = transparentIndex;
    r.opaque = opaque;
    r.translucent = translucent;
    return r;
}

// Blits at (0, 0) onto a target of the picture's logical size whose colours start at 0x1111, so
// any pixel still 0x1111 was left alone; 0xFFFF and 255 are the untinted, fully opaque defaults.
std::vector<uint16_t> Draw(const Rle8& picture, uint16_t color = 0xFFFF, uint8_t alpha = 255)
{
    Bitmap_RLE8 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    PlaneBitmap target(picture.width, picture.height, true, false);
    target.colors.assign(target.colors.size(), 0x1111);
    bitmap.Blit(&target, 0, 0, color, alpha, Transformation_None);
    return target.colors;
}

TEST(RunLength8, OpaqueRunsAndTheTransparentIndex)
{
    // 0x83 is a literal of three entries, indices 1, 2 and 3, which give palette entries 0x0841
    // times 2, 3 and 4; then 0x03 repeats index 255 three times.
    const Bytes row = {0x83, 1, 2, 3, 0x03, 255};
    const uint16_t p1 = 0x0841 * 2, p2 = 0x0841 * 3, p3 = 0x0841 * 4;
    // In the last expectation, {0x05, 7, 0x81, 0} repeats index 7 (0x4208) on five pixels, then a
    // literal of one gives index 0 (0x0841).
    EXPECT_EQ(Draw(Row(row, {}, true)), (std::vector<uint16_t>{p1, p2, p3, 0x1111, 0x1111, 0x1111}));
    // Without the transparent index, 255 is an index past the palette: the
    // stream's decoding ends there.
    EXPECT_EQ(Draw(Row(row, {}, false)), (std::vector<uint16_t>{p1, p2, p3, 0x1111, 0x1111, 0x1111}));
    // A repeat run and its 32-bit fill.
    EXPECT_EQ(Draw(Row({0x05, 7, 0x81, 0}, {}, false)),
              (std::vector<uint16_t>{0x4208, 0x4208, 0x4208, 0x4208, 0x4208, 0x0841}));
}

TEST(RunLength8, TranslucentRuns)
{
    // The opaque stream is all transparent index, so only the translucent one draws: 0x02 repeats
    // (alpha 128, index 4) on two pixels, then 0x04 repeats (alpha 0, index 0) on four, which stay
    // background.
    const uint16_t p4 = 0x0841 * 5;
    const uint16_t blended = Blend565(0x1111, p4, 128);
    EXPECT_EQ(Draw(Row({0x06, 255}, {0x02, 128, 4, 0x04, 0, 0}, true)),
              (std::vector<uint16_t>{blended, blended, 0x1111, 0x1111, 0x1111, 0x1111}));
    // With opacity 128 a run alpha of 200 weighs 100.
    EXPECT_EQ(Draw(Row({0x06, 255}, {0x86, 200, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true), 0xFFFF, 128)[0],
              Blend565(0x1111, p4, 100));
}

TEST(RunLength8, TintUsesAModulatedPaletteOnlyWhenAsked)
{
    // Index 2 is made white so that the tint alone decides the result: drawn with tint 0xF800, the
    // first pixel is expected as 0xF000.
    Rle8 row = Row({0x06, 2}, {}, false);
    row.palette[2] = 0xFFFF;
    EXPECT_EQ(Draw(row, 0xF800)[0], 0xF000);
    Bitmap_RLE8 bitmap;
    MemoryAsset asset(row.File());
    bitmap.Load(asset.Get());
    PlaneBitmap target(6, 1, true, false);
    // Two blits on one bitmap: the second, with 0xFFFF, must draw plain white, so the tinted
    // palette of the first call does not carry over.
    bitmap.Blit(&target, 0, 0, 0xF800, 255, 0);
    bitmap.Blit(&target, 0, 0, 0xFFFF, 255, 0);
    EXPECT_EQ(target.colors[0], 0xFFFF);
}

TEST(RunLength8, PixelAlphaFollowsTheOpaqueStream)
{
    // Stored row: index 1 on three pixels, the transparent index on two, index 5 on one; hOffset 1
    // and width 8 leave logical columns 0 and 7 outside. The translucent stream covers all six
    // stored pixels with alpha 200, yet columns 4 and 5 read 0, so only the opaque stream counts.
    Rle8 picture = Row({0x03, 1, 0x02, 255, 0x81, 5}, {0x06, 200, 1}, true);
    picture.hOffset = 1;
    picture.width = 8;
    Bitmap_RLE8 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    const uint8_t expected[] = {0, 255, 255, 255, 0, 0, 255, 0}; // logical x 0..7
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(bitmap.GetPixelAlpha(x, 0, 0), expected[x]) << x;
    }
    // Row 1 lies past the one-row picture; under Rotate90 the width becomes the picture's height
    // of 1.
    EXPECT_EQ(bitmap.GetPixelAlpha(0, 1, 0), 0);
    EXPECT_EQ(bitmap.GetPixelAlpha(0, 1, Transformation_Rotate90), 255); // (1, 0) untransformed
    EXPECT_EQ(bitmap.GetWidth(Transformation_Rotate90), 1);
}

TEST(RunLength8, CopyWritesColourAndAlpha)
{
    // Opaque: index 1 on two pixels, then four transparent. Translucent entries as (alpha, index):
    // (0, 0) twice, a literal of (9, 3) and (0, 3), then (40, 2) twice.
    Rle8 picture = Row({0x02, 1, 0x04, 255}, {0x02, 0, 0, 0x82, 9, 3, 0, 3, 0x02, 40, 2}, true);
    Bitmap_RLE8 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    PlaneBitmap target(6, 1, true, true);
    target.colors.assign(6, 0x1111);
    target.alphas.assign(6, 7);
    // Copy replaces colour and alpha rather than blending: pixel 2 takes palette entry 3 with
    // alpha 9, and pixels 4 and 5 take entry 2 with alpha 40. Entries of alpha 0 and the
    // transparent index leave pixels 0 and 1 as the opaque stream set them, and pixel 3 at 0x1111
    // and 7.
    bitmap.Copy(&target, 0, 0, 0xFFFF, 0);
    const uint16_t p1 = 0x0841 * 2, p2 = 0x0841 * 3, p3 = 0x0841 * 4;
    EXPECT_EQ(target.colors, (std::vector<uint16_t>{p1, p1, p3, 0x1111, p2, p2}));
    EXPECT_EQ(target.alphas, (std::vector<uint8_t>{255, 255, 9, 7, 40, 40}));
}

TEST(RunLength8, BrokenStreamsEndTheirDecoding)
{
    struct Case {
        const char* what;
        Bytes opaque;
        size_t drawn; // leading pixels drawn
    };
    // drawn counts the pixels before decoding stopped. A repeat of 5 after 2 would end past column
    // 6. A literal of 4 has only 1 index left. In the third case the literal's second index, 8, is
    // past the palette, and even its valid first entry is not drawn. The last repeat of 3 has no
    // index byte.
    const Case cases[] = {
        {"a run past the row's end", {0x02, 1, 0x05, 1}, 2},
        {"a literal cut by the stream's end", {0x02, 1, 0x84, 1, 1}, 2},
        {"an index past the palette", {0x82, 1, 8, 0x04, 1}, 0},
        {"a repeat without its index", {0x03, 1, 0x03}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<uint16_t> colors = Draw(Row(c.opaque, {}, false));
        size_t drawn = 0;
        // Counts the leading pixels that differ from the background, then requires every later
        // pixel to still be background, so decoding must stop rather than skip past the bad run.
        while (drawn < colors.size() && colors[drawn] != 0x1111) {
            ++drawn;
        }
        EXPECT_EQ(drawn, c.drawn) << c.what;
        for (size_t i = drawn; i < colors.size(); ++i) {
            EXPECT_EQ(colors[i], 0x1111) << c.what;
        }
    }
}

// A random valid picture: every row made of random runs of both kinds,
// each at most 127 pixels long.
Rle8 RandomRle8(std::mt19937& random, int widest = 12)
{
    Rle8 r;
    // hPitch is 1 to widest and vPitch 1 to 8; the logical size adds the offset and 0 to 2 more,
    // so the stored area always fits inside it.
    r.hPitch = uint16_t(1 + random() % unsigned(widest));
    r.vPitch = uint16_t(1 + random() % 8);
    r.hOffset = uint16_t(random() % 3);
    r.vOffset = uint16_t(random() % 3);
    r.width = uint16_t(r.hOffset + r.hPitch + random() % 3);
    r.height = uint16_t(r.vOffset + r.vPitch + random() % 3);
    r.palette.resize(1 + random() % 12);
    for (uint16_t& c : r.palette) {
        c = uint16_t(random());
    }
    r.transparentIndex = random() % 2;
    // With the flag set, about one opaque entry in four is the transparent index 255; otherwise
    // the entry is an index within the palette.
    auto index = [&] {
        return uint8_t(random() % 4 == 0 && r.transparentIndex ? 255 : random() % r.palette.size());
    };
    for (int stream = 0; stream < 2; ++stream) {
        Bytes& out = stream == 0 ? r.opaque : r.translucent;
        for (int row = 0; row < r.vPitch; ++row) {
            for (int column = 0; column < r.hPitch;) {
                // A run never exceeds the columns left in the row nor 127, so no run crosses a row
                // end; with 5 columns left, count is 1 to 5.
                const int count = 1 + int(random() % unsigned(std::min(r.hPitch - column, 127)));
                const bool literal = random() % 2;
                out.push_back(uint8_t(literal ? 128 + count : count));
                for (int i = 0; i < (literal ? count : 1); ++i) {
                    if (stream == 1) {
                        // Translucent entries: alpha 0 about a third of the time, else any byte,
                        // followed by an index inside the palette, never 255.
                        out.push_back(random() % 3 == 0 ? 0 : uint8_t(random()));
                        out.push_back(uint8_t(random() % r.palette.size()));
                    } else {
                        out.push_back(index());
                    }
                }
                column += count;
            }
        }
    }
    return r;
}

// The picture decoded into layers by the rules, drawn pixel by pixel.
void ReferenceBlitRle8(const Rle8& r, PlaneBitmap& target, int x, int y, uint16_t color, uint8_t alpha)
{
    // Tinting modulates a copy of the palette, and only when color is not 0xFFFF.
    std::vector<uint16_t> palette = r.palette;
    if (color != 0xFFFF) {
        for (uint16_t& c : palette) {
            c = ReferenceDrawing::Modulate(c, color);
        }
    }
    // The opaque stream is drawn in full before the translucent one, so translucent pixels blend
    // over what the opaque pass left.
    for (int stream = 0; stream < 2; ++stream) {
        const Bytes& in = stream == 0 ? r.opaque : r.translucent;
        size_t at = 0;
        for (int row = 0; row < r.vPitch; ++row) {
            for (int column = 0; column < r.hPitch;) {
                const int control = in[at++];
                const bool literal = control >= 128;
                const int count = literal ? control - 128 : control;
                // A repeat keeps pointing at its single entry and steps past it once the run is
                // done; a literal steps one entry per pixel, 1 byte in the opaque stream and 2 in
                // the translucent.
                const size_t repeated = at;
                for (int i = 0; i < count; ++i, ++column) {
                    const size_t entry = literal ? at : repeated;
                    if (literal) {
                        at += stream == 0 ? 1 : 2;
                    }
                    const int tx = x + r.hOffset + column;
                    const int ty = y + r.vOffset + row;
                    // Pixels off the target are skipped one by one while the stream position still
                    // advances, so clipping never throws the decoding out of step.
                    if (tx < 0 || ty < 0 || tx >= target.GetWidth(0) || ty >= target.GetHeight(0)) {
                        continue;
                    }
                    uint16_t& d = target.colors[size_t(ty * target.GetWidth(0) + tx)];
                    if (stream == 0) {
                        if (!(r.transparentIndex && in[entry] == 255)) {
                            d = ReferenceDrawing::Blend(d, palette[in[entry]], alpha);
                        }
                    } else {
                        // Run alpha is scaled by the global alpha only below 255: alpha 128 with a
                        // run alpha of 200 gives (200 * 128) >> 8 = 100.
                        const int weight = alpha == 255 ? in[entry] : (in[entry] * alpha) >> 8;
                        d = ReferenceDrawing::Blend(d, palette[in[entry + 1]], weight);
                    }
                }
                if (!literal) {
                    at += stream == 0 ? 1 : 2;
                }
            }
        }
    }
}

TEST(RunLength8, MatchesTheReferenceAtEveryPlacement)
{
    std::mt19937 random(77);
    // The seed is fixed, so a failing round repeats. Each round uses a fresh picture, a target of
    // 1 to 12 each way with or without an alpha plane, and a placement from -8 to 11, so the
    // picture often hangs off the target.
    for (int round = 0; round < 3000; ++round) {
        const Rle8 picture = RandomRle8(random);
        Bitmap_RLE8 bitmap;
        MemoryAsset asset(picture.File());
        bitmap.Load(asset.Get());
        PlaneBitmap fast(1 + int(random() % 12), 1 + int(random() % 12), true, random() % 2);
        fast.Randomize(random);
        PlaneBitmap expected(fast);
        const int x = int(random() % 20) - 8;
        const int y = int(random() % 20) - 8;
        const uint16_t color = random() % 3 ? 0xFFFF : uint16_t(random());
        static const uint8_t alphas[] = {255, 255, 128, 200, 2, 3, 253};
        const uint8_t alpha = alphas[random() % std::size(alphas)];
        bitmap.Blit(&fast, x, y, color, alpha, int(random() % 6));
        ReferenceBlitRle8(picture, expected, x, y, color, alpha);
        ASSERT_EQ(fast.colors, expected.colors) << "round " << round;
        // The alpha plane is compared with its untouched copy: Blit changes only colours.
        ASSERT_EQ(fast.alphas, expected.alphas) << "the target alpha is never touched";
    }
}

// Long runs reach every vector width of every kernel path.
TEST(RunLength8, EveryPathMatchesTheReferenceOnLongRuns)
{
    // Held across the whole test while SetBlitPath switches the kernel path inside the loop.
    const BlitPathScope restore;
    std::mt19937 random(78);
    for (int round = 0; round < 300; ++round) {
        // widest 300 gives rows longer than the 127-pixel run limit, so a row takes several runs,
        // some of them near full length.
        const Rle8 picture = RandomRle8(random, 300);
        Bitmap_RLE8 bitmap;
        MemoryAsset asset(picture.File());
        bitmap.Load(asset.Get());
        // Four extra columns and rows with the placement (2, 1) keep the whole picture inside the
        // target, so these rounds compare drawing without clipping.
        PlaneBitmap target(picture.width + 4, picture.height + 4, true, false);
        target.Randomize(random);
        PlaneBitmap expected(target);
        const uint16_t color = random() % 2 ? 0xFFFF : uint16_t(random());
        static const uint8_t alphas[] = {255, 128, 200, 3, 253};
        const uint8_t alpha = alphas[random() % std::size(alphas)];
        // The reference is computed once; each path draws on its own copy of the same starting
        // target and must match it.
        ReferenceBlitRle8(picture, expected, 2, 1, color, alpha);
        for (BlitPath path : AllBlitPaths()) {
            SetBlitPath(path);
            PlaneBitmap fast(target);
            bitmap.Blit(&fast, 2, 1, color, alpha, 0);
            ASSERT_EQ(fast.colors, expected.colors) << GetBlitPathName(path) << " round " << round;
        }
    }
}

TEST(RunLength8, FilesRoundTripAndCountFrames)
{
    std::mt19937 random(5);
    const Rle8 picture = RandomRle8(random);
    Bitmap_RLE8 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    DynamicBuffer buffer;
    Asset out(&buffer);
    // Saving what was loaded must reproduce the file byte for byte, with a frame count of 1.
    bitmap.Save(out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), size_t(buffer.GetSize())),
              picture.File(1));

    // Load wants a frame count of at least 1; LoadBitmapFrames reads one anyway.
    Bitmap_RLE8 none;
    MemoryAsset zero(picture.File(0));
    none.Load(zero.Get());
    EXPECT_EQ(none.GetWidth(0), 0);
    std::unique_ptr<BitmapStrip> strip(LoadBitmapFrames(zero.Get()));
    ASSERT_EQ(strip->GetCount(), 1);
    EXPECT_STREQ(strip->Get(0)->GetType().GetString(), "Bitmap_RLE8");
    EXPECT_EQ(strip->Get(0)->GetWidth(0), picture.width);
    // The test deletes each frame itself; the unique_ptr deletes only the strip.
    delete strip->Get(0);

    struct Legacy {
        std::string file;
        int frames;
    };
    // Older headers: the name, a 32-bit number, a 32-bit frame count, then the sections. Two
    // sections load as two frames, while a name ending in X, or 3 in place of the first 0, gives
    // no frames.
    const Legacy legacy[] = {
        {ByteWriter().Text("QUIBB_RLE").Int32(0).Int32(2).bytes + picture.Section() + picture.Section(), 2},
        {ByteWriter().Text("QUIBB_RLX").Int32(0).Int32(2).bytes + picture.Section(), 0},
        {ByteWriter().Text("QUIBB_RLE").Int32(3).Int32(1).bytes + picture.Section(), 0},
    };
    for (const Legacy& l : legacy) {
        MemoryAsset file(l.file);
        std::unique_ptr<BitmapStrip> frames(LoadBitmapFrames(file.Get()));
        EXPECT_EQ(frames->GetCount(), l.frames);
        for (int i = 0; i < frames->GetCount(); ++i) {
            EXPECT_EQ(frames->Get(i)->GetHeight(0), picture.height);
            delete frames->Get(i);
        }
    }
    // Its own Load does not look at the byte after "QUIBB_RL".
    Bitmap_RLE8 own;
    MemoryAsset ownFile(ByteWriter().Text("QUIBB_RLX").Int32(0).Int32(1).bytes + picture.Section());
    own.Load(ownFile.Get());
    EXPECT_EQ(own.GetWidth(0), picture.width);
}

struct Rle16 {
    // All sizes and offsets are 32-bit, and there is no palette: records carry 16-bit colours
    // themselves.
    int32_t width = 0, height = 0, hPitch = 0, vPitch = 0, hOffset = 0, vOffset = 0;
    Bytes opaque, translucent;

    std::string Section() const
    {
        return ByteWriter()
            .Int32(width)
            .Int32(height)
            .Int32(hPitch)
            .Int32(vPitch)
            .Int32(int32_t(opaque.size()))
            .Text(Str(opaque))
            .Int32(int32_t(translucent.size()))
            .Text(Str(translucent))
            .Int32(hOffset)
            .Int32(vOffset)
            .bytes;
    }
    // The frame count argument is 0 here, and Save must give back exactly this file.
    std::string File() const { return BitmapFiles::File("QBBRLE16", 0, 0, Section()); }
};

// A record is a 16-bit skip and a 16-bit pixel count, then per pixel a 16-bit colour and, only
// when alphas are given as translucent records need, an alpha byte. Skip and pixels move one
// position through the stored area, row after row.
void Record(Bytes& out, uint16_t skip, const std::vector<uint16_t>& colors, const Bytes& alphas = {})
{
    ByteWriter w;
    w.UInt16(skip).UInt16(uint16_t(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i) {
        w.UInt16(colors[i]);
        if (!alphas.empty()) {
            w.Byte(alphas[i]);
        }
    }
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
}

std::vector<uint16_t> Draw16(const Rle16& picture, int targetWidth, int targetHeight, int x = 0, int y = 0)
{
    Bitmap_RLE16 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    PlaneBitmap target(targetWidth, targetHeight, true, false);
    target.colors.assign(target.colors.size(), 0x1111);
    bitmap.Blit(&target, x, y, 0xFFFF, 255, 0);
    return target.colors;
}

TEST(RunLength16, RecordsSkipAndWrapAcrossRows)
{
    Rle16 picture;
    picture.width = picture.hPitch = 4;
    picture.height = picture.vPitch = 2;
    // Skip 2, then three pixels: positions 2, 3 and 4 of the 4 x 2 area, the last wrapping to row
    // 1, column 0.
    Record(picture.opaque, 2, {0xA, 0xB, 0xC});
    // The translucent stream starts over at the top-left.
    Record(picture.translucent, 1, {0xFFFF, 0xFFFF}, {128, 0});
    EXPECT_EQ(Draw16(picture, 4, 2),
              (std::vector<uint16_t>{
                  0x1111, Blend565(0x1111, 0xFFFF, 128), 0xA, 0xB, 0xC, 0x1111, 0x1111, 0x1111}));

    Bitmap_RLE16 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    // The pixel queries and Copy are expected to answer 0 at every pixel, including position 2,
    // which the blit drew as 0xA.
    EXPECT_EQ(bitmap.GetPixelAlpha(2, 0, 0), 0);
    EXPECT_EQ(bitmap.GetPixelColor(2, 0, 0), 0);
    PlaneBitmap target(4, 2, true, true);
    bitmap.Copy(&target, 0, 0, 0xFFFF, 0);
    EXPECT_EQ(target.colors, std::vector<uint16_t>(8, 0));
    EXPECT_EQ(target.alphas, std::vector<uint8_t>(8, 0));
}

TEST(RunLength16, BlitClipsToTheTarget)
{
    Rle16 picture;
    picture.width = picture.hPitch = 3;
    picture.height = picture.vPitch = 3;
    picture.hOffset = 1;
    // Nine pixels fill the 3 x 3 stored area, shifted right by hOffset 1, so target column = x + 1
    // + stored column. For (-2, -1), stored (1, 1) lands on target (0, 0), giving 5 and 6, then 8
    // and 9 below. For (1, 1) only stored column 0 fits, at target column 2.
    Record(picture.opaque, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        int x, y;
        std::vector<uint16_t> expected; // a 3 x 3 target
    };
    const uint16_t o = 0x1111;
    const Case cases[] = {
        {-1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-2, -1, {5, 6, o, 8, 9, o, o, o, o}},
        {1, 1, {o, o, o, o, o, 1, o, o, 4}},
        {0, 2, {o, o, o, o, o, o, o, 1, 2}},
        {-3, 0, {3, o, o, 6, o, o, 9, o, o}},
        {-100000, -100000, {o, o, o, o, o, o, o, o, o}},
    };
    // The far placement (-100000, -100000) must leave the whole target as background.
    for (const Case& c : cases) {
        EXPECT_EQ(Draw16(picture, 3, 3, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

// Long translucent records on every kernel path, against the records
// decoded pixel by pixel: a position that runs through the stored area row
// after row, moved on by each skip and each entry.
TEST(RunLength16, EveryPathBlendsLongTranslucentRecords)
{
    const BlitPathScope restore;
    std::mt19937 random(16);
    for (int round = 0; round < 200; ++round) {
        Rle16 picture;
        // Rows of up to 300 pixels and 1 to 6 rows, drawn at (0, 0) onto a target of the same
        // size.
        picture.width = picture.hPitch = 1 + int(random() % 300);
        picture.height = picture.vPitch = 1 + int(random() % 6);
        const int total = picture.hPitch * picture.vPitch;
        PlaneBitmap target(picture.width, picture.height, true, false);
        target.Randomize(random);
        PlaneBitmap expected(target);
        // span is the alpha shared by stretches of pixels. About one pixel in 20 changes it to a
        // random byte, 0 or 255, and one in 10 takes its own random alpha, so records hold long
        // stretches of equal alpha broken by odd ones.
        uint8_t span = 0;
        for (int at = 0; at < total;) {
            // The skip stays below a row's width and below what remains, and count is then 0 up to
            // every position left, so records can be empty and can run over row ends.
            const int skip = int(random() % unsigned(std::min(picture.hPitch, total - at)));
            const int count = int(random() % unsigned(total - at - skip + 1));
            std::vector<uint16_t> colors;
            Bytes alphas;
            for (int i = 0; i < count; ++i) {
                if (random() % 20 == 0) {
                    span = random() % 3 == 0 ? uint8_t(random()) : (random() % 2 ? 0 : 255);
                }
                colors.push_back(uint16_t(random()));
                alphas.push_back(random() % 10 == 0 ? uint8_t(random()) : span);
                // at + skip + i is the linear position in the stored area, which equals the target
                // index because target and picture have the same size.
                uint16_t& d = expected.colors[size_t(at + skip + i)];
                d = ReferenceDrawing::Blend(d, colors.back(), alphas.back());
            }
            Record(picture.translucent, uint16_t(skip), colors, alphas);
            at += skip + count;
        }
        Bitmap_RLE16 bitmap;
        MemoryAsset asset(picture.File());
        bitmap.Load(asset.Get());
        for (BlitPath path : AllBlitPaths()) {
            SetBlitPath(path);
            PlaneBitmap fast(target);
            bitmap.Blit(&fast, 0, 0, 0xFFFF, 255, 0);
            ASSERT_EQ(fast.colors, expected.colors) << GetBlitPathName(path) << " round " << round;
        }
    }
}

TEST(RunLength16, RecordsLeavingTheStoredAreaEndTheStream)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, std::vector<uint16_t>>> records;
        std::vector<uint16_t> expected; // a 2 x 2 picture
    };
    const uint16_t o = 0x1111;
    // Each case uses a 2 x 2 area of four positions. After pixel 5 at position 1, a skip of 4 from
    // position 2 would cross the row ends at 2 and 4; that ends the stream, so 6 is never drawn.
    // Skip 3 with two pixels reaches position 4, past the last row, and neither pixel is drawn.
    // Skip 3 with one pixel wraps once, to position 3.
    const Case cases[] = {
        {"a skip over two row ends", {{1, {5}}, {4, {6}}}, {o, 5, o, o}},
        {"pixels past the last row", {{3, {5, 6}}}, {o, o, o, o}},
        {"a skip to the very end, then nothing", {{4, {}}}, {o, o, o, o}},
        {"one wrap by a skip", {{3, {5}}}, {o, o, o, 5}},
    };
    for (const Case& c : cases) {
        Rle16 picture;
        picture.width = picture.hPitch = 2;
        picture.height = picture.vPitch = 2;
        for (const auto& record : c.records) {
            Record(picture.opaque, record.first, record.second);
        }
        EXPECT_EQ(Draw16(picture, 2, 2), c.expected) << c.what;
    }
    // A record cut by the stream's end.
    Rle16 cut;
    cut.width = cut.hPitch = 2;
    cut.height = cut.vPitch = 2;
    Record(cut.opaque, 0, {5, 6});
    // Dropping the last byte cuts the second colour in half; the expected result shows that the
    // complete first pixel is not drawn either.
    cut.opaque.pop_back();
    EXPECT_EQ(Draw16(cut, 2, 2), (std::vector<uint16_t>{o, o, o, o}));
}

TEST(RunLength16, FilesRoundTripAndLegacyLayout)
{
    Rle16 picture;
    picture.width = 5;
    picture.height = 3;
    picture.hPitch = 2;
    picture.vPitch = 2;
    picture.hOffset = 3;
    picture.vOffset = 1;
    // Stored area of 2 x 2 at (3, 1) inside a 5 x 3 picture: opaque pixel 7 at position 1,
    // translucent pixel 9 with alpha 99 at position 0.
    Record(picture.opaque, 1, {7});
    Record(picture.translucent, 0, {9}, {99});
    Bitmap_RLE16 bitmap;
    MemoryAsset asset(picture.File());
    bitmap.Load(asset.Get());
    DynamicBuffer buffer;
    Asset out(&buffer);
    bitmap.Save(out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), size_t(buffer.GetSize())),
              picture.File());

    Bitmap_RLE16 legacy;
    // The older header is the name and a 32-bit 0, then the same section; a name with a different
    // last character is refused and leaves width 0.
    MemoryAsset legacyFile(ByteWriter().Text("QUIBB_RLE16").Int32(0).bytes + picture.Section());
    legacy.Load(legacyFile.Get());
    EXPECT_EQ(legacy.GetWidth(0), 5);
    Bitmap_RLE16 wrong;
    MemoryAsset wrongFile(ByteWriter().Text("QUIBB_RLE17").Int32(0).bytes + picture.Section());
    wrong.Load(wrongFile.Get());
    EXPECT_EQ(wrong.GetWidth(0), 0);

    // LoadBitmapFrames reads the file loaded above and yields one Bitmap_RLE16 frame, which the
    // test deletes itself.
    std::unique_ptr<BitmapStrip> strip(LoadBitmapFrames(asset.Get()));
    ASSERT_EQ(strip->GetCount(), 1);
    EXPECT_STREQ(strip->Get(0)->GetType().GetString(), "Bitmap_RLE16");
    delete strip->Get(0);
}

TEST(RunLength16, HostileSizesGiveAnEmptyPicture)
{
    Rle16 picture;
    picture.width = picture.hPitch = 2;
    picture.height = 2;
    // A negative vPitch makes Load give an empty picture, so the blit draws nothing.
    picture.vPitch = -1;
    Record(picture.opaque, 0, {5});
    EXPECT_EQ(Draw16(picture, 2, 2), std::vector<uint16_t>(4, 0x1111));
    // Large but plausible sizes: nothing is stored, so pixel reads answer 0.
    Rle16 wide;
    // 2^28 by 2^20 stored pixels with empty streams; the reads at row 70000 must answer 0.
    wide.width = wide.hPitch = 1 << 28;
    wide.height = wide.vPitch = 1 << 20;
    Bitmap_RLE16 large;
    MemoryAsset wideFile(wide.File());
    large.Load(wideFile.Get());
    EXPECT_EQ(large.GetPixelColor(5, 70000, 0), 0);
    EXPECT_EQ(large.GetPixelAlpha(5, 70000, 0), 0);
    // A stream size far beyond the file reads only what is there.
    Bitmap_RLE16 bitmap;
    // The opaque length claims 0x7FFFFFFF bytes, but only six follow, one record of skip 0 and one
    // pixel 0xABCD, with no translucent length and no offsets after it. Load keeps what is there,
    // and pixel 0 still draws.
    MemoryAsset asset(BitmapFiles::File("QBBRLE16",
                                        0,
                                        0,
                                        ByteWriter()
                                            .Int32(2)
                                            .Int32(2)
                                            .Int32(2)
                                            .Int32(2)
                                            .Int32(0x7FFFFFFF)
                                            .UInt16(0)
                                            .UInt16(1)
                                            .UInt16(0xABCD)
                                            .bytes));
    bitmap.Load(asset.Get());
    PlaneBitmap target(2, 2, true, false);
    bitmap.Blit(&target, 0, 0, 0xFFFF, 255, 0);
    EXPECT_EQ(target.colors[0], 0xABCD);
}

} // namespace
