#pragma once

#include <cstdint>

// A small reader of Truevision TGA files (versions 1.0 and 2.0) held whole
// in memory. It checks the header, skips the image ID, keeps the colour
// map, expands run-length packets and keeps the pixels in file order, each
// pixel's bytes as stored. It never reads outside the bytes it is given,
// and keeps nothing of them once Parse returns.
class TgaReader {
public:
    TgaReader() = default;
    ~TgaReader();

    TgaReader(const TgaReader&) = delete;
    TgaReader& operator=(const TgaReader&) = delete;

    // False for anything but a colour-mapped, true-colour or greyscale
    // image (raw or run-length) whose pixels are all in the data.
    bool Parse(const uint8_t* data, int size);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetImageType() const { return imageType; }
    int GetPixelDepth() const { return pixelDepth; }
    int GetDescriptor() const { return descriptor; }
    // Bytes per pixel in GetPixels: 1, 2, 3 or 4.
    int GetPixelBytes() const { return (pixelDepth + 7) / 8; }
    // Width x height pixels in file order: rows from the corner the
    // descriptor's bits 4 (right to left) and 5 (top to bottom) name.
    const uint8_t* GetPixels() const { return pixels; }

    bool IsColorMapped() const { return (imageType & 7) == 1; }
    bool IsGreyscale() const { return (imageType & 7) == 3; }

    // The stored colour-map entries, for indices origin to origin + length - 1.
    int GetColorMapOrigin() const { return colorMapOrigin; }
    int GetColorMapLength() const { return colorMapLength; }
    int GetColorMapEntrySize() const { return colorMapEntrySize; }
    const uint8_t* GetColorMap() const { return colorMap; }

    // The attributes type of a TGA 2.0 extension area (0 no alpha, 1 and 2
    // alpha to ignore, 3 alpha, 4 premultiplied alpha), or -1 without one.
    int GetAttributesType() const { return attributesType; }

    // The file ends with the TGA 2.0 footer, whose signature is the 16
    // bytes 18 before the end.
    static bool HasFooter(const uint8_t* data, int size);
    static bool IsSignature(const uint8_t* sixteenBytes);
    static constexpr int FooterSize = 26;
    static constexpr int SignatureSize = 16;

private:
    bool ExpandRunLength(const uint8_t* data, int size, int position);
    void ReadExtensionArea(const uint8_t* data, int size);
    void Reset();

    int width = 0;
    int height = 0;
    int imageType = 0;
    int pixelDepth = 0;
    int descriptor = 0;
    int colorMapOrigin = 0;
    int colorMapLength = 0;
    int colorMapEntrySize = 0;
    int attributesType = -1;
    uint8_t* colorMap = nullptr;
    uint8_t* pixels = nullptr;
};
