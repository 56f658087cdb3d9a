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
// The legacy layouts ("QUIBB_..." tags) are read by LoadBitmapFrames and by
// the Load of their class and are never written. The readers here leave a
// missing value at 0 and missing plane entries untouched, so a cut file
// keeps what was read before the cut.
namespace BitmapFile {

constexpr int TagSize = 8;

// False when fewer than 8 bytes are left.
bool ReadTag(Asset& asset, char (&tag)[TagSize]);
bool TagIs(const char (&tag)[TagSize], const char* name);

// Version and frame count after a tag; true when the version is 0.
bool ReadVersionAndCount(Asset& asset, int32_t& frameCount);

int32_t ReadInt32(Asset& asset);
uint16_t ReadUInt16(Asset& asset);
uint8_t ReadByte(Asset& asset);
void ReadColors(Asset& asset, uint16_t* colors, size_t count);
void ReadBytes(Asset& asset, uint8_t* bytes, size_t count);

// A run-length stream whose file claims the given byte size: allocated and
// read only as far as the asset still holds bytes (and never beyond
// MaxStreamBytes), so a size field cannot force a large allocation. Answers
// the bytes read; the stream is null when none were.
int32_t ReadStream(Asset& asset, int32_t claimedSize, uint8_t*& stream);
constexpr int32_t MaxStreamBytes = 256 << 20;

void WriteInt32(Asset& asset, int32_t value);
void WriteUInt16(Asset& asset, uint16_t value);
void WriteByte(Asset& asset, uint8_t value);
void WriteColors(Asset& asset, const uint16_t* colors, size_t count);
void WriteBytes(Asset& asset, const uint8_t* bytes, size_t count);

// Creates the asset and writes a one-bitmap file: tag, version 0, the
// class's frame count and the bitmap's data section. Nothing when Create fails.
void Save(Bitmap& bitmap, Asset& asset, const char* tag, int32_t frameCount);

} // namespace BitmapFile
