#include "render/Bitmap_16bitAlpha.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"

// Data section, little-endian:
//   hPitch  int32
//   vPitch  int32
//   colour  hPitch x vPitch RGB565 words, rows top to bottom
//   alpha   hPitch x vPitch bytes, same order

Bitmap_16bitAlpha::~Bitmap_16bitAlpha()
{
    FreePlanes();
}

StringId Bitmap_16bitAlpha::GetType() const
{
    static const StringId type("Bitmap_16bitAlpha");
    return type;
}

void Bitmap_16bitAlpha::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_16bitAlpha);
}

void Bitmap_16bitAlpha::Load(Asset& asset)
{
    BitmapFile::Load(*this, asset, BitmapFile::Kind_16bitAlpha);
}

void Bitmap_16bitAlpha::WriteData(Asset& asset)
{
    BitmapFile::WriteInt32(asset, hPitch);
    BitmapFile::WriteInt32(asset, vPitch);
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    if (colorData && alphaData) {
        BitmapFile::WriteColors(asset, colorData, entries);
        BitmapFile::WriteBytes(asset, alphaData, entries);
    }
}

void Bitmap_16bitAlpha::ReadData(Asset& asset)
{
    FreePlanes();
    hPitch = width = BitmapFile::ReadInt32(asset);
    vPitch = height = BitmapFile::ReadInt32(asset);
    if (!AcceptStoredSize(sizeof(uint16_t) + sizeof(uint8_t))) {
        return;
    }
    AllocatePlanes(true, true);
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    BitmapFile::ReadColors(asset, colorData, entries);
    BitmapFile::ReadBytes(asset, alphaData, entries);
}
