/*
 * Reads the first member of a level-0 LHA archive. Unpack checks the header's size, level, byte
 * checksum and method, and reads the packed and original sizes. It then copies stored data or
 * hands packed data to Lh5Decoder, and compares a CRC-16 of the result with the one in the header.
 * IsArchive and IsReadableMethod look only at the first bytes, so they can sort files without
 * unpacking them. On every failure member is left empty and error names the reason.
 */
#include "audio/LhaArchive.h"

#include <cstring>
#include <string>

#include "audio/Lh5Decoder.h"

namespace {

// Offsets and lengths of the level-0 header fields.
constexpr size_t kMethodOffset = 2;
constexpr size_t kMethodSize = 5;
// The methods Unpack reads: LZSS with Huffman codes, and stored as it is.
constexpr char kPacked[] = "-lh5-";
constexpr char kStored[] = "-lh0-";
// The list IsReadableMethod compares against, five bytes each.
const char* const kReadableMethods[] = {kPacked, kStored};
constexpr size_t kPackedSizeOffset = 7;
constexpr size_t kOriginalSizeOffset = 11;
constexpr size_t kLevelOffset = 20;
constexpr size_t kNameLengthOffset = 21;
constexpr size_t kNameOffset = 22;

// Little-endian: bytes 01 02 00 00 give 0x0201, or 513. The caller must supply four readable
// bytes.
uint32_t ReadLe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// CRC-16/ARC: the reflected polynomial 0xA001, starting at 0.
uint16_t Crc16(const uint8_t* bytes, size_t size)
{
    unsigned crc = 0;
    // Each byte is XORed into the low bits and then shifted out one bit at a time, folding in
    // 0xA001 whenever a 1 bit drops off.
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return uint16_t(crc);
}

} // namespace

bool LhaArchive::IsArchive(const uint8_t* data, size_t size)
{
    return size >= kMethodOffset + kMethodSize && data[0] != 0 && data[kMethodOffset] == '-' &&
        data[kMethodOffset + 1] == 'l' && data[kMethodOffset + 4] == '-';
}

bool LhaArchive::IsReadableMethod(const uint8_t* data, size_t size)
{
    if (size < kMethodOffset + kMethodSize)
        return false;
    for (const char* method : kReadableMethods) {
        if (std::memcmp(data + kMethodOffset, method, kMethodSize) == 0)
            return true;
    }
    return false;
}

bool LhaArchive::Unpack(const uint8_t* data, size_t size, std::vector<uint8_t>& member, std::string& error)
{
    member.clear();
    if (!IsArchive(data, size)) {
        error = "not an LHA archive";
        return false;
    }
    // With at least 22 bytes, the level at offset 20 and the name length at 21 can be read.
    if (size < kNameOffset) {
        error = "archive header cut short";
        return false;
    }
    // Read first: byte 1 of any other level is no checksum.
    if (data[kLevelOffset] != 0) {
        error = "archive header level " + std::to_string(data[kLevelOffset]) + " not read, only level 0";
        return false;
    }
    // H is one byte, so the data starts at most at offset 257. For H = 24 it starts at 26, and the
    // checksum covers bytes 2 to 25.
    const size_t headerSize = data[0];
    const size_t dataStart = headerSize + 2;
    // A header shorter than 22 bytes could not hold the fixed fields that come before the name.
    if (dataStart > size || headerSize < kNameOffset) {
        error = "archive header cut short";
        return false;
    }
    unsigned sum = 0;
    for (size_t i = 2; i < dataStart; ++i)
        sum += data[i];
    // The cast keeps the sum modulo 256, as the header stores it.
    if (uint8_t(sum) != data[1]) {
        error = "archive header checksum wrong";
        return false;
    }
    if (!IsReadableMethod(data, size)) {
        error = "archive method " +
            std::string(reinterpret_cast<const char*>(data + kMethodOffset), kMethodSize) +
            " not read, only -lh5- and -lh0-";
        return false;
    }
    // The CRC follows the name. A name of 8 bytes puts the CRC at offsets 30 and 31, so H must be
    // at least 30.
    const size_t crcOffset = kNameOffset + data[kNameLengthOffset];
    if (crcOffset + 2 > dataStart) {
        error = "archive header cut short";
        return false;
    }
    const uint32_t packedSize = ReadLe32(data + kPackedSizeOffset);
    const uint32_t originalSize = ReadLe32(data + kOriginalSizeOffset);
    // dataStart is at most size at this point, so the subtraction cannot wrap.
    if (packedSize > size - dataStart) {
        error = "packed data runs past the end of the file";
        return false;
    }
    if (originalSize == 0 || originalSize > kMaxOriginalSize) {
        error = "unpacked size out of range";
        return false;
    }
    const uint8_t* packed = data + dataStart;
    // Decode and memcpy both fill exactly this many bytes.
    member.resize(originalSize);
    if (std::memcmp(data + kMethodOffset, kStored, kMethodSize) == 0) {
        // Unequal sizes are refused, so the copy never reads past the packed bytes, which lie
        // within the file.
        if (packedSize != originalSize) {
            member.clear();
            error = "stored data not of its original size";
            return false;
        }
        std::memcpy(member.data(), packed, originalSize);
    } else if (!Lh5Decoder::Decode(packed, packedSize, member.data(), member.size())) {
        member.clear();
        error = "packed data corrupt";
        return false;
    }
    // Stored little-endian, low byte first.
    const uint16_t crc = uint16_t(data[crcOffset] | data[crcOffset + 1] << 8);
    if (Crc16(member.data(), member.size()) != crc) {
        member.clear();
        error = "unpacked data fails its CRC";
        return false;
    }
    return true;
}
