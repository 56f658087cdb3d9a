#pragma once

#include <cstdint>
#include <string>

// Builds the bytes of a test file, little-endian, one field at a time.
class ByteWriter {
public:
    ByteWriter& Text(const std::string& text)
    {
        bytes += text;
        return *this;
    }
    ByteWriter& Int32(int32_t value)
    {
        const uint32_t v = uint32_t(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += char(uint8_t(v >> shift));
        }
        return *this;
    }
    ByteWriter& UInt16(uint16_t value)
    {
        bytes += char(uint8_t(value));
        bytes += char(uint8_t(value >> 8));
        return *this;
    }
    ByteWriter& Byte(uint8_t value)
    {
        bytes += char(value);
        return *this;
    }

    std::string bytes;
};
