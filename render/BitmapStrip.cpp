#include "render/BitmapStrip.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"

// Legacy layouts, read here and never written (the 8-byte tag, then):
//   "QUIBB_BM"  version int32; one Bitmap_16bit section
//   "QUIBB_AB"  "M"; version int32; one Bitmap_16bitAlpha section
//   "QUIBB_AM"  version int32; one Bitmap_Alpha section
//   "QUIBB_RL"  "E"; version int32; frame count int32; Bitmap_RLE8 sections
// ("QUIBB_RL" followed by "E16" is a legacy Bitmap_RLE16, which only that
// class's Load reads.)

namespace {

template <class Frame>
void ReadFrames(Asset& asset, BitmapStrip& strip, int32_t count)
{
    if (count < 1) {
        count = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The count is only a claim: a hostile one must not make millions
        // of empty frames out of a used-up file.
        if (i > 0 && asset.GetPosition() >= asset.GetSize()) {
            return;
        }
        Frame* frame = new Frame;
        frame->ReadData(asset);
        strip.Add(frame);
    }
}

// Version and frame count, then the frames.
template <class Frame>
void ReadModernFrames(Asset& asset, BitmapStrip& strip)
{
    int32_t count = 0;
    if (BitmapFile::ReadVersionAndCount(asset, count)) {
        ReadFrames<Frame>(asset, strip, count);
    }
}

template <class Frame>
void ReadLegacyFrame(Asset& asset, BitmapStrip& strip)
{
    if (BitmapFile::ReadInt32(asset) == 0) {
        ReadFrames<Frame>(asset, strip, 1);
    }
}

} // namespace

BitmapStrip* LoadBitmapFrames(Asset& asset)
{
    BitmapStrip* strip = new BitmapStrip;
    if (!asset.Open()) {
        return strip;
    }
    char tag[BitmapFile::TagSize];
    BitmapFile::ReadTag(asset, tag);
    using BitmapFile::TagIs;
    if (TagIs(tag, "QUIBB_RL")) {
        if (BitmapFile::ReadByte(asset) == 'E') {
            ReadModernFrames<Bitmap_RLE8>(asset, *strip);
        }
    } else if (TagIs(tag, "QUIBB_AB")) {
        if (BitmapFile::ReadByte(asset) == 'M') {
            ReadLegacyFrame<Bitmap_16bitAlpha>(asset, *strip);
        }
    } else if (TagIs(tag, "QUIBB_BM")) {
        ReadLegacyFrame<Bitmap_16bit>(asset, *strip);
    } else if (TagIs(tag, "QUIBB_AM")) {
        ReadLegacyFrame<Bitmap_Alpha>(asset, *strip);
    } else if (TagIs(tag, "QBBRLE8B")) {
        ReadModernFrames<Bitmap_RLE8>(asset, *strip);
    } else if (TagIs(tag, "QBBRLE16")) {
        ReadModernFrames<Bitmap_RLE16>(asset, *strip);
    } else if (TagIs(tag, "QBB16BIT")) {
        ReadModernFrames<Bitmap_16bit>(asset, *strip);
    } else if (TagIs(tag, "QBB16BAL")) {
        ReadModernFrames<Bitmap_16bitAlpha>(asset, *strip);
    } else if (TagIs(tag, "QBB16BAC")) {
        ReadModernFrames<Bitmap_16bitAlphaCrop>(asset, *strip);
    } else if (TagIs(tag, "QBBALPHA")) {
        ReadModernFrames<Bitmap_Alpha>(asset, *strip);
    }
    asset.Close();
    return strip;
}
