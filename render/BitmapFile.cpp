#include "render/BitmapFile.h"

#include "assets/Asset.h"
#include "render/Bitmap.h"

#include <cstring>

namespace BitmapFile {

namespace {

constexpr bool hostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

void SwapWords(uint16_t* words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        words[i] = uint16_t((words[i] >> 8) | (words[i] << 8));
    }
}

} // namespace

bool ReadTag(Asset& asset, char (&tag)[TagSize])
{
    std::memset(tag, 0, TagSize);
    return asset.Read(tag, TagSize) == TagSize;
}

bool TagIs(const char (&tag)[TagSize], const char* name)
{
    return std::strncmp(tag, name, TagSize) == 0;
}

bool ReadVersionAndCount(Asset& asset, int32_t& frameCount)
{
    const int32_t version = ReadInt32(asset);
    frameCount = ReadInt32(asset);
    return version == 0;
}

int32_t ReadInt32(Asset& asset)
{
    unsigned char bytes[4] = {};
    asset.Read(bytes, 4);
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

uint16_t ReadUInt16(Asset& asset)
{
    unsigned char bytes[2] = {};
    asset.Read(bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint8_t ReadByte(Asset& asset)
{
    unsigned char byte = 0;
    asset.Read(&byte, 1);
    return byte;
}

void ReadColors(Asset& asset, uint16_t* colors, size_t count)
{
    // Whole words only: a cut in the middle of a word leaves that word as it was.
    const int read = asset.Read(reinterpret_cast<unsigned short*>(colors), int(count));
    if (hostIsBigEndian && read > 0) {
        SwapWords(colors, size_t(read));
    }
}

void ReadBytes(Asset& asset, uint8_t* bytes, size_t count)
{
    asset.Read(bytes, int(count));
}

int32_t ReadStream(Asset& asset, int32_t claimedSize, uint8_t*& stream)
{
    stream = nullptr;
    const int32_t left = asset.GetSize() - asset.GetPosition();
    int32_t size = claimedSize < left ? claimedSize : left;
    if (size > MaxStreamBytes) {
        size = MaxStreamBytes;
    }
    if (size <= 0) {
        return 0;
    }
    stream = new uint8_t[size_t(size)]();
    asset.Read(stream, size);
    return size;
}

void WriteInt32(Asset& asset, int32_t value)
{
    const uint32_t v = uint32_t(value);
    const unsigned char bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    asset.Write(bytes, 4);
}

void WriteUInt16(Asset& asset, uint16_t value)
{
    const unsigned char bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    asset.Write(bytes, 2);
}

void WriteByte(Asset& asset, uint8_t value)
{
    asset.Write(&value, 1);
}

void WriteColors(Asset& asset, const uint16_t* colors, size_t count)
{
    if (!hostIsBigEndian) {
        asset.Write(reinterpret_cast<const unsigned short*>(colors), int(count));
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        WriteUInt16(asset, colors[i]);
    }
}

void WriteBytes(Asset& asset, const uint8_t* bytes, size_t count)
{
    asset.Write(bytes, int(count));
}

void Save(Bitmap& bitmap, Asset& asset, const char* tag, int32_t frameCount)
{
    if (!asset.Create()) {
        return;
    }
    asset.Write(tag, TagSize);
    WriteInt32(asset, 0);
    WriteInt32(asset, frameCount);
    bitmap.WriteData(asset);
    asset.Close();
}

} // namespace BitmapFile
