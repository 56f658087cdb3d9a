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
    BitmapFile::Save(*this, asset, "QBBALPHA", 0);
}

void Bitmap_Alpha::Load(Asset& asset)
{
    if (!asset.Open()) {
        return;
    }
    char tag[BitmapFile::TagSize];
    BitmapFile::ReadTag(asset, tag);
    int32_t frameCount = 0;
    if (BitmapFile::TagIs(tag, "QBBALPHA")) {
        if (BitmapFile::ReadVersionAndCount(asset, frameCount)) {
            ReadData(asset);
        }
    } else if (BitmapFile::TagIs(tag, "QUIBB_AM")) {
        if (BitmapFile::ReadInt32(asset) == 0) {
            ReadData(asset);
        }
    }
    asset.Close();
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
