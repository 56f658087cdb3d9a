#include "render/TgaReader.h"

#include "core/LittleEndian.h"
#include "render/ImageFormat.h"

#include <cstring>
#include <new>

// Layout, all numbers little-endian:
//   header (18 bytes)
//     0  ID length          1  colour-map type (0 none, 1 present)
//     2  image type: 1 colour-mapped, 2 true colour, 3 greyscale; +8 run-length
//     3  colour-map origin (16)   5  colour-map length (16)
//     7  colour-map entry size in bits: 15, 16, 24 or 32
//     8  x origin, 10 y origin (16 each, placement only)
//    12  width (16)   14  height (16)   16  pixel depth in bits
//    17  descriptor: bits 0-3 alpha bits, bit 4 right to left,
//        bit 5 top to bottom
//   image ID (ID length bytes), colour map (length entries, present
//   whenever the map type is 1, even for images that do not use it),
//   pixel data.
//   Run-length data is a flat stream of packets over all rows: a header
//   byte whose bit 7 says run (one pixel repeated) or raw (pixels as they
//   are), and whose low 7 bits are the count less one. A packet of n
//   pixels takes at most n (1 + bytes per pixel) bytes.
//   A TGA 2.0 file ends with a 26-byte footer: extension-area offset (32),
//   developer-directory offset (32), "TRUEVISION-XFILE", '.', 0.

namespace {

constexpr char kSignature[] = "TRUEVISION-XFILE";

bool DepthFitsType(int type, int depth)
{
    switch (type & 7) {
    case 1: return depth == 8 || depth == 16;
    case 2: return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case 3: return depth == 8 || depth == 16;
    default: return false;
    }
}

bool IsEntrySize(int bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

TgaReader::~TgaReader()
{
    Reset();
}

void TgaReader::Reset()
{
    delete[] colorMap;
    delete[] pixels;
    colorMap = nullptr;
    pixels = nullptr;
    width = height = imageType = pixelDepth = descriptor = 0;
    colorMapOrigin = colorMapLength = colorMapEntrySize = 0;
}

bool TgaReader::IsSignature(const uint8_t* sixteenBytes)
{
    return std::memcmp(sixteenBytes, kSignature, kSignatureSize) == 0;
}

uint32_t TgaReader::ExtensionAreaOffset(const uint8_t* footer)
{
    return LoadLE32(footer);
}

bool TgaReader::ReadHeader(const uint8_t* header)
{
    const int colorMapType = header[1];
    imageType = header[2];
    colorMapOrigin = LoadLE16(header + 3);
    colorMapLength = LoadLE16(header + 5);
    colorMapEntrySize = header[7];
    width = LoadLE16(header + 12);
    height = LoadLE16(header + 14);
    pixelDepth = header[16];
    descriptor = header[17];

    const int baseType = imageType & ~8;
    bool valid = (colorMapType == 0 || colorMapType == 1) && baseType >= 1 && baseType <= 3 &&
        DepthFitsType(imageType, pixelDepth) && width > 0 && height > 0 &&
        int64_t(width) * height <= ImageFormat::kMaxPixels;
    if (colorMapType == 1) {
        valid = valid && IsEntrySize(colorMapEntrySize) && colorMapOrigin + colorMapLength <= 65536;
    } else {
        colorMapOrigin = colorMapLength = colorMapEntrySize = 0;
    }
    if (IsColorMapped()) {
        valid = valid && colorMapType == 1 && colorMapLength > 0;
    }
    return valid;
}

int64_t TgaReader::ImageBytes(const uint8_t* header)
{
    TgaReader reader;
    if (!reader.ReadHeader(header)) {
        return 0;
    }
    const int64_t mapBytes = int64_t(reader.colorMapLength) * ((reader.colorMapEntrySize + 7) / 8);
    const int64_t pixelBytes = reader.GetPixelBytes() + ((reader.imageType & 8) ? 1 : 0);
    return kHeaderSize + header[0] + mapBytes + int64_t(reader.width) * reader.height * pixelBytes;
}

bool TgaReader::Parse(const uint8_t* data, int size)
{
    Reset();
    if (!data || size < kHeaderSize) {
        return false;
    }
    const int idLength = data[0];
    const bool valid = ReadHeader(data);
    const int64_t mapBytes = int64_t(colorMapLength) * ((colorMapEntrySize + 7) / 8);
    const int64_t pixelStart = kHeaderSize + idLength + mapBytes;
    if (!valid || pixelStart > size) {
        Reset();
        return false;
    }
    if (mapBytes > 0) {
        colorMap = new (std::nothrow) uint8_t[size_t(mapBytes)];
        if (!colorMap) {
            Reset();
            return false;
        }
        std::memcpy(colorMap, data + kHeaderSize + idLength, size_t(mapBytes));
    }

    const int64_t pixelBytes = int64_t(width) * height * GetPixelBytes();
    pixels = new (std::nothrow) uint8_t[size_t(pixelBytes)];
    bool complete = pixels != nullptr;
    if (complete && (imageType & 8)) {
        complete = ExpandRunLength(data, size, int(pixelStart));
    } else if (complete) {
        complete = pixelStart + pixelBytes <= size;
        if (complete) {
            std::memcpy(pixels, data + pixelStart, size_t(pixelBytes));
        }
    }
    if (!complete) {
        Reset();
        return false;
    }
    return true;
}

bool TgaReader::ExpandRunLength(const uint8_t* data, int size, int position)
{
    const int pixelBytes = GetPixelBytes();
    const int64_t total = int64_t(width) * height;
    int64_t done = 0;
    uint8_t* out = pixels;
    while (done < total) {
        if (position >= size) {
            return false;
        }
        const int header = data[position++];
        int64_t count = (header & 0x7F) + 1;
        // A last packet that runs past the image is cut, as writers that
        // round the count up expect.
        if (count > total - done) {
            count = total - done;
        }
        if (header & 0x80) {
            if (pixelBytes > size - position) {
                return false;
            }
            const uint8_t* value = data + position;
            position += pixelBytes;
            for (int64_t i = 0; i < count; ++i, out += pixelBytes) {
                std::memcpy(out, value, size_t(pixelBytes));
            }
        } else {
            const int64_t bytes = count * pixelBytes;
            if (bytes > size - position) {
                return false;
            }
            std::memcpy(out, data + position, size_t(bytes));
            position += int(bytes);
            out += bytes;
        }
        done += count;
    }
    return true;
}
