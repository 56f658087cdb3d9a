#include "render/Bitmap_16bit.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"

// Data section, little-endian:
//   hPitch  int32
//   vPitch  int32
//   colour  hPitch x vPitch RGB565 words, rows top to bottom

Bitmap_16bit::Bitmap_16bit(int w, int h)
{
    if (!PlaneSizeAllowed(w, h, sizeof(uint16_t))) {
        return;
    }
    width = hPitch = w;
    height = vPitch = h;
    // Zeroed although the back buffer clears it anyway: no pixel of a fresh
    // bitmap is ever read uninitialised.
    AllocatePlanes(true, false);
}

Bitmap_16bit::~Bitmap_16bit()
{
    FreePlanes();
}

StringId Bitmap_16bit::GetType() const
{
    static const StringId type("Bitmap_16bit");
    return type;
}

void Bitmap_16bit::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_16bit);
}

void Bitmap_16bit::Load(Asset& asset)
{
    BitmapFile::Load(*this, asset, BitmapFile::Kind_16bit);
}

void Bitmap_16bit::WriteData(Asset& asset)
{
    BitmapFile::WriteInt32(asset, hPitch);
    BitmapFile::WriteInt32(asset, vPitch);
    if (colorData) {
        BitmapFile::WriteColors(asset, colorData, size_t(hPitch) * size_t(vPitch));
    }
}

void Bitmap_16bit::ReadData(Asset& asset)
{
    FreePlanes();
    hPitch = width = BitmapFile::ReadInt32(asset);
    vPitch = height = BitmapFile::ReadInt32(asset);
    if (!AcceptStoredSize(sizeof(uint16_t))) {
        return;
    }
    AllocatePlanes(true, false);
    BitmapFile::ReadColors(asset, colorData, size_t(hPitch) * size_t(vPitch));
}
