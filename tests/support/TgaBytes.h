#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

// An uncompressed 32-bit TGA file, rows top to bottom, of pixels given as
// 0xAARRGGBB (alpha bits declared unless told otherwise).
inline std::string Tga32(int width, int height, const std::vector<uint32_t>& pixels, int alphaBits = 8)
{
    ByteWriter file;
    file.Byte(0)
        .Byte(0)
        .Byte(2)
        .UInt16(0)
        .UInt16(0)
        .Byte(0)
        .UInt16(0)
        .UInt16(0)
        .UInt16(uint16_t(width))
        .UInt16(uint16_t(height))
        .Byte(32)
        .Byte(uint8_t(0x20 | alphaBits));
    for (uint32_t p : pixels) {
        file.Byte(uint8_t(p)).Byte(uint8_t(p >> 8)).Byte(uint8_t(p >> 16)).Byte(uint8_t(p >> 24));
    }
    return file.bytes;
}
