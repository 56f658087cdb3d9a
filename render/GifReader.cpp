#include "render/GifReader.h"

#include "assets/Asset.h"
#include "core/Diagnostics.h"
#include "core/LittleEndian.h"
#include "render/ImageFormat.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Layout, all numbers little-endian:
//   "GIF87a" or "GIF89a"
//   logical screen: width (16), height (16), flags, background index,
//     aspect; flags bit 7 says a global colour table of
//     1 << ((flags & 7) + 1) RGB triplets follows
//   then blocks, each starting with one byte:
//     0x21 extension: a label, then sub-blocks (a size byte and that many
//          bytes, until a size of 0). Label 0xF9, graphic control: one
//          sub-block of packed flags (bit 0: transparent index valid),
//          delay (16, hundredths of a second), transparent index.
//     0x2C image: left, top, width, height (16 each), packed flags
//          (bit 7 local colour table, sized as the global one; bit 6
//          interlaced), the table, the LZW minimum code size, and the
//          image data as sub-blocks.
//     0x3B trailer: the end.

namespace {

bool ReadByte(Asset& asset, int& value)
{
    uint8_t byte = 0;
    if (asset.Read(&byte, 1) != 1) {
        return false;
    }
    value = byte;
    return true;
}

bool Read16(Asset& asset, int& value)
{
    uint8_t bytes[2];
    if (asset.Read(bytes, 2) != 2) {
        return false;
    }
    value = LoadLE16(bytes);
    return true;
}

// Skips sub-blocks up to and including the terminator; false if the file ends.
bool SkipSubBlocks(Asset& asset)
{
    int size = 0;
    while (ReadByte(asset, size) && size > 0) {
        if (asset.SetPosition(size, 1) < 0) {
            return false;
        }
    }
    return size == 0;
}

} // namespace

GifReader::~GifReader()
{
    Clear();
    std::free(data);
}

void GifReader::Clear()
{
    for (int i = 0; i < frames.GetCount(); ++i) {
        std::free(frames.Get(i)->indices);
        delete frames.Get(i);
    }
    for (int i = 0; i < palettes.GetCount(); ++i) {
        delete[] palettes.Get(i);
    }
    while (frames.GetCount() > 0) {
        frames.Remove(frames.GetCount() - 1);
    }
    while (palettes.GetCount() > 0) {
        palettes.Remove(palettes.GetCount() - 1);
    }
    screenWidth = screenHeight = 0;
    storedIndices = 0;
    tooLarge = false;
    globalPalette = nullptr;
    globalPaletteSize = 0;
}

const uint32_t* GifReader::ReadPalette(Asset& asset, int count)
{
    uint8_t rgb[3 * 256];
    const int read = asset.Read(rgb, 3 * count) / 3;
    uint32_t* palette = new uint32_t[256]();
    for (int i = 0; i < read; ++i) {
        palette[i] = 0xFF000000 | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    palettes.Add(palette);
    return palette;
}

bool GifReader::ReadSubBlocks(Asset& asset)
{
    dataSize = 0;
    int size = 0;
    while (ReadByte(asset, size) && size > 0) {
        if (dataSize + size + GifLzwDecoder::kInputSlack > dataCapacity) {
            const int capacity = dataCapacity < 4096 ? 4096 : dataCapacity * 2;
            uint8_t* grown = static_cast<uint8_t*>(std::realloc(data, size_t(capacity)));
            if (!grown) {
                return false;
            }
            data = grown;
            dataCapacity = capacity;
        }
        const int read = asset.Read(data + dataSize, size);
        dataSize += read;
        if (read < size) {
            return false;
        }
    }
    return size == 0;
}

bool GifReader::Read(Asset& asset)
{
    Clear();
    char signature[6] = {};
    if (!asset.Open()) {
        return false;
    }
    if (asset.Read(signature, 6) < 3 || std::memcmp(signature, "GIF", 3) != 0) {
        asset.Close();
        return false;
    }
    int flags = 0;
    int unused = 0;
    if (!Read16(asset, screenWidth) || !Read16(asset, screenHeight) || !ReadByte(asset, flags) ||
        !ReadByte(asset, unused) || !ReadByte(asset, unused)) {
        // A file cut in its screen descriptor has no frame.
        return true;
    }
    globalPaletteSize = 1 << ((flags & 7) + 1);
    if (flags & 0x80) {
        globalPalette = ReadPalette(asset, globalPaletteSize);
    } else {
        uint32_t* ramp = new uint32_t[256];
        for (uint32_t i = 0; i < 256; ++i) {
            ramp[i] = 0xFF000000 | i * 0x010101;
        }
        palettes.Add(ramp);
        globalPalette = ramp;
    }

    // The graphic control values wait for the next image; -1: none seen.
    int delay = -1;
    int transparentIndex = -1;
    const int size = asset.GetSize();
    int introducer = 0;
    while (asset.GetPosition() < size && ReadByte(asset, introducer)) {
        if (introducer == 0x3B) {
            break;
        }
        if (introducer == 0x2C) {
            if (!ReadImage(asset, delay < 0 ? 0 : delay, transparentIndex)) {
                break;
            }
            delay = transparentIndex = -1;
        } else if (introducer == 0x21) {
            int label = 0;
            if (!ReadByte(asset, label)) {
                break;
            }
            uint8_t control[256];
            int blockSize = 0;
            if (label == 0xF9 && ReadByte(asset, blockSize) && blockSize > 0) {
                if (asset.Read(control, blockSize) != blockSize) {
                    break;
                }
                if (blockSize >= 4) {
                    delay = LoadLE16(control + 1);
                    transparentIndex = (control[0] & 1) ? control[3] : -1;
                }
            }
            if (label != 0xF9 || blockSize > 0) {
                if (!SkipSubBlocks(asset)) {
                    break;
                }
            }
        }
    }
    if (tooLarge) {
        Clear();
        asset.Close();
        return false;
    }
    return true;
}

bool GifReader::ReadImage(Asset& asset, int delay, int transparentIndex)
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int packed = 0;
    if (!Read16(asset, left) || !Read16(asset, top) || !Read16(asset, width) || !Read16(asset, height) ||
        !ReadByte(asset, packed)) {
        return false;
    }
    // Only the indices that can show are decoded and kept: none of a frame
    // wholly off the screen, all of an interlaced one (its rows come in
    // passes), and of any other the rows above the screen's bottom.
    const bool interlaced = (packed & 0x40) != 0;
    const int64_t shownRows = top >= screenHeight || left >= screenWidth ? 0
        : interlaced || top + height <= screenHeight                     ? height
                                                                         : screenHeight - top;
    const int64_t indices = int64_t(width) * shownRows;
    // Every frame adds a screen-sized cel.
    if (!ImageFormat::SizeAllowed(screenWidth, screenHeight, GetFrameCount() + 1, "GIF")) {
        tooLarge = true;
        return false;
    }
    if (storedIndices + indices > ImageFormat::kMaxPixels) {
        DebugText("GIF frames of %lld pixels in all are too large to import\n",
                  static_cast<long long>(storedIndices + indices));
        tooLarge = true;
        return false;
    }
    GifFrame* frame = new GifFrame;
    frame->left = left;
    frame->top = top;
    frame->width = width;
    frame->height = height;
    frame->interlaced = interlaced;
    frame->delay = delay;
    frame->transparentIndex = transparentIndex;
    if (packed & 0x80) {
        frame->paletteSize = 1 << ((packed & 7) + 1);
        frame->palette = ReadPalette(asset, frame->paletteSize);
    } else {
        frame->paletteSize = globalPaletteSize;
        frame->palette = globalPalette;
    }
    frames.Add(frame);
    storedIndices += indices;

    int minimumCodeSize = 0;
    if (!ReadByte(asset, minimumCodeSize)) {
        return false;
    }
    const bool whole = ReadSubBlocks(asset);
    frame->indices = static_cast<uint8_t*>(std::calloc(size_t(indices) + GifLzwDecoder::kOutputSlack, 1));
    if (data && frame->indices && indices > 0) {
        std::memset(data + dataSize, 0, GifLzwDecoder::kInputSlack);
        frame->decodedCount = decoder.Decode(data, dataSize, minimumCodeSize, frame->indices, indices);
    }
    return whole;
}
