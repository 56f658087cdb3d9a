#include "render/Bitmap_Alpha.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"

// Data section, little-endian:
//   hPitch  int32
//   vPitch  int32
//   alpha   hPitch x vPitch bytes, rows top to bottom

Bitmap_Alpha::~Bitmap_Alpha()
{
    FreePlanes();
}

StringId Bitmap_Alpha::GetType() const
{
    static const StringId type("Bitmap_Alpha");
    return type;
}

void Bitmap_Alpha::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_Alpha);
}

void Bitmap_Alpha::Load(Asset& asset)
{
    BitmapFile::Load(*this, asset, BitmapFile::Kind_Alpha);
}

void Bitmap_Alpha::WriteData(Asset& asset)
{
    BitmapFile::WriteInt32(asset, hPitch);
    BitmapFile::WriteInt32(asset, vPitch);
    if (alphaData) {
        BitmapFile::WriteBytes(asset, alphaData, size_t(hPitch) * size_t(vPitch));
    }
}

void Bitmap_Alpha::ReadData(Asset& asset)
{
    FreePlanes();
    hPitch = width = BitmapFile::ReadInt32(asset);
    vPitch = height = BitmapFile::ReadInt32(asset);
    if (!AcceptStoredSize(sizeof(uint8_t))) {
        return;
    }
    AllocatePlanes(false, true);
    BitmapFile::ReadBytes(asset, alphaData, size_t(hPitch) * size_t(vPitch));
}
