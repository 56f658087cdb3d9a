#pragma once

#include <cstddef>
#include <cstdint>

class Asset;
class Bitmap;

// The container every bitmap class writes, all integers little-endian:
//
//   offset  size  field
//   0       8     tag: ASCII, no terminator; names the class of the frames
//   8       4     version, int32; only 0 is read
//   12      4     frame count, int32; below 1 means 1
//   16      -     the frames, each one data section of the tag's class
//
// The legacy layouts ("QUIBB_..." tags, Tags below) are read and never
// written. The readers here leave a missing value at 0 and missing plane
// entries untouched, so a cut file keeps what was read before the cut.
namespace BitmapFile {

constexpr int kTagSize = 8;

// The engine's bitmap classes, in the order of Tags.
enum Kind { Kind_16bit, Kind_16bitAlpha, Kind_16bitAlphaCrop, Kind_Alpha, Kind_RLE8, Kind_RLE16, Kind_Count };

// What the files say about one class. A legacy file starts with legacyTag
// and legacySuffix, then a version, then (legacyCounted) a frame count as
// the current layout has, or else one data section.
struct TagRow {
    const char* tag;
    int32_t savedFrameCount; // written by Save
    const char* legacyTag;
    const char* legacySuffix;
    bool legacyCounted;
    bool legacyInStrips;  // LoadBitmapFrames reads the legacy form, not only the class's Load
    bool loadNeedsFrame;  // the class's Load reads nothing when the frame count is below 1
    bool loadSkipsSuffix; // the class's Load reads the legacy suffix without checking it
    Bitmap* (*create)();
};
extern const TagRow Tags[Kind_Count];

// Which layout a data section follows in, once its header is read.
enum class Form { None, Current, Legacy };

// After Open, for the Load of one class: reads the tag and the header of
// the class's current or legacy layout. None for another tag, a wrong legacy
// suffix, a version other than 0 or (loadNeedsFrame) no frame; nothing is
// read after the header.
Form ReadLoadHeader(Asset& asset, Kind kind);

// After Open, for LoadBitmapFrames: reads the tag and header of any class's
// file. Answers the class's row and the frame count the file claims, or null
// when no frame follows.
const TagRow* ReadStripHeader(Asset& asset, int32_t& frameCount);

// The whole Load of a class whose legacy section is its current one: Open,
// the header, ReadData when a section follows, Close.
void Load(Bitmap& bitmap, Asset& asset, Kind kind);

int32_t ReadInt32(Asset& asset);
uint16_t ReadUInt16(Asset& asset);
uint8_t ReadByte(Asset& asset);
void ReadColors(Asset& asset, uint16_t* colors, size_t count);
void ReadBytes(Asset& asset, uint8_t* bytes, size_t count);

// A run-length stream whose file claims the given byte size: allocated and
// read only as far as the asset still holds bytes (and never beyond
// kMaxStreamBytes), so a size field cannot force a large allocation. Answers
// the bytes read; the stream is null when none were.
int32_t ReadStream(Asset& asset, int32_t claimedSize, uint8_t*& stream);
constexpr int32_t kMaxStreamBytes = 256 << 20;

void WriteInt32(Asset& asset, int32_t value);
void WriteUInt16(Asset& asset, uint16_t value);
void WriteByte(Asset& asset, uint8_t value);
void WriteColors(Asset& asset, const uint16_t* colors, size_t count);
void WriteBytes(Asset& asset, const uint8_t* bytes, size_t count);

// Creates the asset and writes a one-bitmap file: the class's tag, version 0,
// its frame count and the bitmap's data section. Nothing when Create fails.
void Save(Bitmap& bitmap, Asset& asset, Kind kind);
// A file of count frames of the kind's class (count written as the frame
// count), for tools that make files. False when the file cannot be created
// or not every byte was written.
bool SaveFrames(Asset& asset, Kind kind, Bitmap* const* frames, int count);

} // namespace BitmapFile
