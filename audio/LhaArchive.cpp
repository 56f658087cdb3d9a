#include "audio/LhaArchive.h"

#include <cstring>

#include "audio/Lh5Decoder.h"

namespace {

constexpr size_t kMethodOffset = 2;
constexpr size_t kPackedSizeOffset = 7;
constexpr size_t kOriginalSizeOffset = 11;
constexpr size_t kLevelOffset = 20;
constexpr size_t kNameLengthOffset = 21;
constexpr size_t kNameOffset = 22;

uint32_t ReadLe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// CRC-16/ARC: the reflected polynomial 0xA001, starting at 0.
uint16_t Crc16(const uint8_t* bytes, size_t size)
{
    unsigned crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return uint16_t(crc);
}

} // namespace

bool LhaArchive::IsLh5(const uint8_t* data, size_t size)
{
    return size >= kMethodOffset + 5 && data[0] != 0 && std::memcmp(data + kMethodOffset, "-lh5-", 5) == 0;
}

bool LhaArchive::Unpack(const uint8_t* data, size_t size, std::vector<uint8_t>& member, std::string& error)
{
    member.clear();
    if (!IsLh5(data, size)) {
        error = "not an -lh5- archive";
        return false;
    }
    const size_t headerSize = data[0];
    const size_t dataStart = headerSize + 2;
    if (dataStart > size || headerSize < kNameOffset) {
        error = "archive header cut short";
        return false;
    }
    unsigned sum = 0;
    for (size_t i = 2; i < dataStart; ++i)
        sum += data[i];
    if (uint8_t(sum) != data[1]) {
        error = "archive header checksum wrong";
        return false;
    }
    if (data[kLevelOffset] != 0) {
        error = "archive header not level 0";
        return false;
    }
    const size_t crcOffset = kNameOffset + data[kNameLengthOffset];
    if (crcOffset + 2 > dataStart) {
        error = "archive header cut short";
        return false;
    }
    const uint32_t packedSize = ReadLe32(data + kPackedSizeOffset);
    const uint32_t originalSize = ReadLe32(data + kOriginalSizeOffset);
    if (packedSize > size - dataStart) {
        error = "packed data runs past the end of the file";
        return false;
    }
    if (originalSize == 0 || originalSize > kMaxOriginalSize) {
        error = "unpacked size out of range";
        return false;
    }
    member.resize(originalSize);
    if (!Lh5Decoder::Decode(data + dataStart, packedSize, member.data(), member.size())) {
        member.clear();
        error = "packed data corrupt";
        return false;
    }
    const uint16_t crc = uint16_t(data[crcOffset] | data[crcOffset + 1] << 8);
    if (Crc16(member.data(), member.size()) != crc) {
        member.clear();
        error = "unpacked data fails its CRC";
        return false;
    }
    return true;
}
