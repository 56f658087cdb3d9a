#pragma once

#include "core/Array.h"
#include "render/GifFrame.h"
#include "render/GifLzwDecoder.h"

class Asset;

// Reads a GIF file (87a or 89a) over an asset into its logical screen size
// and its frames, each frame's indices decoded but not composited.
class GifReader {
public:
    GifReader() = default;
    ~GifReader();

    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // False when the asset does not open, is not a GIF file, or would make
    // an image too large to import (the asset is then closed). A file cut
    // short keeps the frames read so far. The asset is left open after a
    // successful read.
    bool Read(Asset& asset);

    int GetScreenWidth() const { return screenWidth; }
    int GetScreenHeight() const { return screenHeight; }
    int GetFrameCount() const { return frames.GetCount(); }
    const GifFrame& GetFrame(int index) const { return *frames.Get(index); }

private:
    bool ReadImage(Asset& asset, int delay, int transparentIndex);
    // Reads count RGB triplets into a new palette kept by the reader.
    const uint32_t* ReadPalette(Asset& asset, int count);
    // Collects the data sub-blocks into data; false if the file ends first.
    bool ReadSubBlocks(Asset& asset);
    void Clear();

    int screenWidth = 0;
    int screenHeight = 0;
    int64_t storedIndices = 0;
    bool tooLarge = false;
    const uint32_t* globalPalette = nullptr;
    int globalPaletteSize = 0;
    Array<GifFrame*> frames{16};
    Array<uint32_t*> palettes{4};
    uint8_t* data = nullptr; // one image's data sub-blocks, joined
    int dataSize = 0;
    int dataCapacity = 0;
    GifLzwDecoder decoder;
};
