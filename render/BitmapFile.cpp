#include "render/BitmapFile.h"

#include "assets/Asset.h"
#include "core/LittleEndian.h"
#include "render/Bitmap.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"

#include <cstring>

namespace BitmapFile {

namespace {

void SwapWords(uint16_t* words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        words[i] = uint16_t((words[i] >> 8) | (words[i] << 8));
    }
}

template <class T>
Bitmap* New()
{
    return new T;
}

bool TagIs(const char (&tag)[kTagSize], const char* name)
{
    return std::strncmp(tag, name, kTagSize) == 0;
}

// The version and, where the layout has one, the frame count; true when a
// section follows (version 0).
bool ReadVersionAndCount(Asset& asset, bool counted, int32_t& frameCount)
{
    const int32_t version = ReadInt32(asset);
    frameCount = counted ? ReadInt32(asset) : 1;
    return version == 0;
}

bool ReadLegacySuffix(Asset& asset, const TagRow& row, bool check)
{
    char suffix[kTagSize] = {};
    const int length = int(std::strlen(row.legacySuffix));
    asset.Read(suffix, length);
    return !check || std::memcmp(suffix, row.legacySuffix, size_t(length)) == 0;
}

} // namespace

// The legacy "QUIBB_RL" tag is shared: "E" makes it a Bitmap_RLE8 strip
// anywhere, "E16" a Bitmap_RLE16 for that class's Load only. Bitmap_RLE8's
// own Load reads the byte after "QUIBB_RL" without looking at it.
// clang-format off
const TagRow Tags[Kind_Count] = {
//   tag       saved  legacy tag  suffix  counted strips needsFrame skipsSuffix
    {"QBB16BIT", 0,   "QUIBB_BM", "",     false,  true,  false,     false, New<Bitmap_16bit>},
    {"QBB16BAL", 0,   "QUIBB_AB", "M",    false,  true,  false,     false, New<Bitmap_16bitAlpha>},
    {"QBB16BAC", 0,   "QUIBB_CA", "BM",   false,  false, false,     false, New<Bitmap_16bitAlphaCrop>},
    {"QBBALPHA", 0,   "QUIBB_AM", "",     false,  true,  false,     false, New<Bitmap_Alpha>},
    {"QBBRLE8B", 1,   "QUIBB_RL", "E",    true,   true,  true,      true,  New<Bitmap_RLE8>},
    {"QBBRLE16", 0,   "QUIBB_RL", "E16",  false,  false, false,     false, New<Bitmap_RLE16>},
};
// clang-format on

Form ReadLoadHeader(Asset& asset, Kind kind)
{
    const TagRow& row = Tags[kind];
    char tag[kTagSize] = {};
    asset.Read(tag, kTagSize);
    Form form = Form::None;
    if (TagIs(tag, row.tag)) {
        form = Form::Current;
    } else if (TagIs(tag, row.legacyTag) && ReadLegacySuffix(asset, row, !row.loadSkipsSuffix)) {
        form = Form::Legacy;
    } else {
        return Form::None;
    }
    int32_t frameCount = 0;
    const bool counted = form == Form::Current || row.legacyCounted;
    if (!ReadVersionAndCount(asset, counted, frameCount) || (row.loadNeedsFrame && frameCount < 1)) {
        return Form::None;
    }
    return form;
}

const TagRow* ReadStripHeader(Asset& asset, int32_t& frameCount)
{
    char tag[kTagSize] = {};
    asset.Read(tag, kTagSize);
    for (const TagRow& row : Tags) {
        if (TagIs(tag, row.tag)) {
            return ReadVersionAndCount(asset, true, frameCount) ? &row : nullptr;
        }
        if (row.legacyInStrips && TagIs(tag, row.legacyTag)) {
            const bool follows = ReadLegacySuffix(asset, row, true) &&
                ReadVersionAndCount(asset, row.legacyCounted, frameCount);
            return follows ? &row : nullptr;
        }
    }
    return nullptr;
}

void Load(Bitmap& bitmap, Asset& asset, Kind kind)
{
    if (!asset.Open()) {
        return;
    }
    if (ReadLoadHeader(asset, kind) != Form::None) {
        bitmap.ReadData(asset);
    }
    asset.Close();
}

int32_t ReadInt32(Asset& asset)
{
    uint8_t bytes[4] = {};
    asset.Read(bytes, 4);
    return int32_t(LoadLE32(bytes));
}

uint16_t ReadUInt16(Asset& asset)
{
    uint8_t bytes[2] = {};
    asset.Read(bytes, 2);
    return LoadLE16(bytes);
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
    if (kHostIsBigEndian && read > 0) {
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
    if (size > kMaxStreamBytes) {
        size = kMaxStreamBytes;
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
    uint8_t bytes[4];
    StoreLE32(bytes, uint32_t(value));
    asset.Write(bytes, 4);
}

void WriteUInt16(Asset& asset, uint16_t value)
{
    uint8_t bytes[2];
    StoreLE16(bytes, value);
    asset.Write(bytes, 2);
}

void WriteByte(Asset& asset, uint8_t value)
{
    asset.Write(&value, 1);
}

void WriteColors(Asset& asset, const uint16_t* colors, size_t count)
{
    if (!kHostIsBigEndian) {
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

namespace {

bool Write(Asset& asset, Kind kind, int32_t frameCount, Bitmap* const* frames, int count)
{
    if (!asset.Create()) {
        return false;
    }
    asset.Write(Tags[kind].tag, kTagSize);
    WriteInt32(asset, 0);
    WriteInt32(asset, frameCount);
    for (int i = 0; i < count; ++i) {
        frames[i]->WriteData(asset);
    }
    // Writes are buffered: a file that could not be written whole fails to close.
    return asset.Close();
}

} // namespace

void Save(Bitmap& bitmap, Asset& asset, Kind kind)
{
    Bitmap* frames[] = {&bitmap};
    Write(asset, kind, Tags[kind].savedFrameCount, frames, 1);
}

bool SaveFrames(Asset& asset, Kind kind, Bitmap* const* frames, int count)
{
    return count > 0 && Write(asset, kind, count, frames, count);
}

} // namespace BitmapFile
