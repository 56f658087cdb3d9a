#include "render/Bitmap_16bitAlphaCrop.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"
#include "render/Image.h"
#include "render/Rgb565.h"

#include <new>

// Data section, little-endian:
//   width, height, hOffset, vOffset, hPitch, vPitch   int32 each
//   colour  hPitch x vPitch RGB565 words, rows top to bottom
//   alpha   hPitch x vPitch bytes, same order
// The legacy section (read only by Load) is the same with hOffset,
// vOffset, hPitch and vPitch as unsigned 16-bit values.

Bitmap_16bitAlphaCrop::Bitmap_16bitAlphaCrop(const Image& image, int cel)
{
    width = image.GetWidth();
    height = image.GetHeight();
    uint32_t* scratch = new (std::nothrow) uint32_t[size_t(width) + 1];
    if (!scratch) {
        return;
    }
    // The box starts inverted (minimum at the far edge, maximum at 0) and
    // is empty when it stays so. An image of 0 x 0 comes out as one stored
    // transparent pixel outside its logical area, which draws nothing.
    int minX = width;
    int minY = height;
    int maxX = 0;
    int maxY = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = image.GetRow(y, cel, scratch);
        if (!row) {
            break;
        }
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while ((row[last] >> 24) == 0) {
            --last;
        }
        minX = first < minX ? first : minX;
        maxX = last > maxX ? last : maxX;
        minY = y < minY ? y : minY;
        maxY = y;
    }
    if (maxX >= minX && maxY >= minY) {
        hOffset = minX;
        vOffset = minY;
        hPitch = maxX - minX + 1;
        vPitch = maxY - minY + 1;
        AllocatePlanes(true, true);
    }
    for (int y = 0; colorData && y < vPitch && vOffset + y < height; ++y) {
        const uint32_t* row = image.GetRow(vOffset + y, cel, scratch);
        if (!row) {
            break;
        }
        uint16_t* colors = colorData + size_t(y) * size_t(hPitch);
        uint8_t* alphas = alphaData + size_t(y) * size_t(hPitch);
        for (int x = 0; x < hPitch && hOffset + x < width; ++x) {
            const uint32_t m = row[hOffset + x];
            colors[x] = Truncate565(m);
            alphas[x] = uint8_t(m >> 24);
        }
    }
    delete[] scratch;
}

Bitmap_16bitAlphaCrop::~Bitmap_16bitAlphaCrop()
{
    FreePlanes();
}

StringId Bitmap_16bitAlphaCrop::GetType() const
{
    static const StringId type("Bitmap_16bitAlphaCrop");
    return type;
}

void Bitmap_16bitAlphaCrop::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_16bitAlphaCrop);
}

void Bitmap_16bitAlphaCrop::Load(Asset& asset)
{
    if (!asset.Open()) {
        return;
    }
    const BitmapFile::Form form = BitmapFile::ReadLoadHeader(asset, BitmapFile::Kind_16bitAlphaCrop);
    if (form != BitmapFile::Form::None) {
        ReadSection(asset, form == BitmapFile::Form::Legacy);
    }
    asset.Close();
}

void Bitmap_16bitAlphaCrop::WriteData(Asset& asset)
{
    BitmapFile::WriteInt32(asset, width);
    BitmapFile::WriteInt32(asset, height);
    BitmapFile::WriteInt32(asset, hOffset);
    BitmapFile::WriteInt32(asset, vOffset);
    BitmapFile::WriteInt32(asset, hPitch);
    BitmapFile::WriteInt32(asset, vPitch);
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    if (colorData && alphaData) {
        BitmapFile::WriteColors(asset, colorData, entries);
        BitmapFile::WriteBytes(asset, alphaData, entries);
    }
}

void Bitmap_16bitAlphaCrop::ReadData(Asset& asset)
{
    ReadSection(asset, false);
}

void Bitmap_16bitAlphaCrop::ReadSection(Asset& asset, bool legacy)
{
    FreePlanes();
    width = BitmapFile::ReadInt32(asset);
    height = BitmapFile::ReadInt32(asset);
    if (legacy) {
        hOffset = BitmapFile::ReadUInt16(asset);
        vOffset = BitmapFile::ReadUInt16(asset);
        hPitch = BitmapFile::ReadUInt16(asset);
        vPitch = BitmapFile::ReadUInt16(asset);
    } else {
        hOffset = BitmapFile::ReadInt32(asset);
        vOffset = BitmapFile::ReadInt32(asset);
        hPitch = BitmapFile::ReadInt32(asset);
        vPitch = BitmapFile::ReadInt32(asset);
    }
    if (!InExtent(width) || !InExtent(height) || !InExtent(hOffset) || !InExtent(vOffset) ||
        !InExtent(hPitch) || !InExtent(vPitch)) {
        width = height = hOffset = vOffset = hPitch = vPitch = 0;
        return;
    }
    if (!AcceptStoredSize(sizeof(uint16_t) + sizeof(uint8_t))) {
        return;
    }
    AllocatePlanes(true, true);
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    BitmapFile::ReadColors(asset, colorData, entries);
    BitmapFile::ReadBytes(asset, alphaData, entries);
}
