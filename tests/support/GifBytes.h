#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

// Builds GIF files for tests, block by block. Image data is coded without
// compression: every index is its own literal code, and a clear code comes
// before the table would grow, so the code size never changes.
class GifBytes {
public:
    GifBytes(int width, int height, const std::vector<uint32_t>& globalPalette = {})
    {
        file.Text("GIF89a").UInt16(uint16_t(width)).UInt16(uint16_t(height));
        if (globalPalette.empty()) {
            file.Byte(0).Byte(0).Byte(0);
        } else {
            file.Byte(uint8_t(0x80 | SizeBits(globalPalette.size()))).Byte(0).Byte(0);
            Palette(globalPalette);
        }
    }

    GifBytes& Control(int delay, int transparentIndex)
    {
        file.Byte(0x21)
            .Byte(0xF9)
            .Byte(4)
            .Byte(transparentIndex >= 0 ? 1 : 0)
            .UInt16(uint16_t(delay))
            .Byte(uint8_t(transparentIndex >= 0 ? transparentIndex : 0))
            .Byte(0);
        return *this;
    }

    // An image of the given rectangle whose codes are the indices as given,
    // in coded order (more or fewer than width x height, if a test wants that).
    GifBytes& Image(int left, int top, int width, int height, const std::vector<int>& indices,
                    const std::vector<uint32_t>& localPalette = {}, int minimumCodeSize = 2,
                    bool interlaced = false)
    {
        file.Byte(0x2C)
            .UInt16(uint16_t(left))
            .UInt16(uint16_t(top))
            .UInt16(uint16_t(width))
            .UInt16(uint16_t(height));
        const int local = localPalette.empty() ? 0 : 0x80 | SizeBits(localPalette.size());
        file.Byte(uint8_t(local | (interlaced ? 0x40 : 0)));
        Palette(localPalette);
        file.Byte(uint8_t(minimumCodeSize));
        SubBlocks(Codes(indices, minimumCodeSize));
        return *this;
    }

    // Raw image data: the codes given are packed as they stand.
    GifBytes& ImageCodes(int left, int top, int width, int height, const std::vector<int>& codes,
                         int codeSize, int minimumCodeSize)
    {
        std::vector<std::pair<int, int>> sized;
        for (int code : codes) {
            sized.push_back({code, codeSize});
        }
        return ImageSizedCodes(left, top, width, height, sized, minimumCodeSize);
    }

    // Image data coded elsewhere: each code with its size in bits.
    GifBytes& ImageSizedCodes(int left, int top, int width, int height,
                              const std::vector<std::pair<int, int>>& codes, int minimumCodeSize)
    {
        file.Byte(0x2C)
            .UInt16(uint16_t(left))
            .UInt16(uint16_t(top))
            .UInt16(uint16_t(width))
            .UInt16(uint16_t(height))
            .Byte(0)
            .Byte(uint8_t(minimumCodeSize));
        SubBlocks(Pack(codes));
        return *this;
    }

    std::string End()
    {
        file.Byte(0x3B);
        return file.bytes;
    }

    ByteWriter file;

private:
    static int SizeBits(size_t entries)
    {
        int bits = 0;
        while ((size_t(2) << bits) < entries) {
            ++bits;
        }
        return bits;
    }

    void Palette(const std::vector<uint32_t>& colors)
    {
        if (colors.empty()) {
            return;
        }
        const size_t entries = size_t(2) << SizeBits(colors.size());
        for (size_t i = 0; i < entries; ++i) {
            const uint32_t c = i < colors.size() ? colors[i] : 0;
            file.Byte(uint8_t(c >> 16)).Byte(uint8_t(c >> 8)).Byte(uint8_t(c));
        }
    }

    static std::string Codes(const std::vector<int>& indices, int minimumCodeSize)
    {
        const int clear = 1 << minimumCodeSize;
        const int size = minimumCodeSize + 1;
        std::vector<std::pair<int, int>> codes;
        int sinceClear = 0;
        codes.push_back({clear, size});
        for (int index : indices) {
            if (sinceClear == clear - 2) {
                codes.push_back({clear, size});
                sinceClear = 0;
            }
            codes.push_back({index, size});
            ++sinceClear;
        }
        codes.push_back({clear + 1, size});
        return Pack(codes);
    }

    // Least-significant bit first.
    static std::string Pack(const std::vector<std::pair<int, int>>& codes)
    {
        std::string bytes;
        uint32_t buffer = 0;
        int bits = 0;
        for (const auto& code : codes) {
            buffer |= uint32_t(code.first) << bits;
            bits += code.second;
            while (bits >= 8) {
                bytes += char(uint8_t(buffer));
                buffer >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0) {
            bytes += char(uint8_t(buffer));
        }
        return bytes;
    }

    void SubBlocks(const std::string& data)
    {
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            file.Byte(uint8_t(block.size())).Text(block);
        }
        file.Byte(0);
    }
};
