#pragma once

#include <cstdint>

// A small reader of the image of a Truevision TGA file (versions 1.0 and
// 2.0): it checks the header, skips the image ID, keeps the colour map,
// expands run-length packets and keeps the pixels in file order, each
// pixel's bytes as stored. It is given the file's bytes from its start, as
// many as the image needs (ImageBytes tells from the header how many that
// can be); the TGA 2.0 footer and extension area are its caller's. It
// never reads outside the bytes it is given, and keeps nothing of them
// once Parse returns.
class TgaReader {
public:
    TgaReader() = default;
    ~TgaReader();

    TgaReader(const TgaReader&) = delete;
    TgaReader& operator=(const TgaReader&) = delete;

    // False for anything but a colour-mapped, true-colour or greyscale
    // image (raw or run-length) whose pixels are all in the data.
    bool Parse(const uint8_t* data, int size);

    // The most bytes from the start of a file with this 18-byte header that
    // its image can take (header, image ID, colour map and pixels, with
    // run-length packets at their longest), or 0 when the header is not one
    // of an image Parse reads.
    static int64_t ImageBytes(const uint8_t* header);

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

    // A TGA 2.0 file ends with a footer: the extension area's offset (32
    // bits), the developer directory's, and the signature, 8 bytes in.
    static constexpr int kHeaderSize = 18;
    static constexpr int kFooterSize = 26;
    static constexpr int kSignatureSize = 16;
    static constexpr int kSignatureOffset = 8;
    static bool IsSignature(const uint8_t* sixteenBytes);
    static uint32_t ExtensionAreaOffset(const uint8_t* footer);
    // The extension area is this long and starts with its own size; its
    // last byte is the attributes type (0 no alpha, 1 and 2 alpha to
    // ignore, 3 alpha, 4 premultiplied alpha).
    static constexpr int kExtensionAreaSize = 495;

private:
    // Takes the header's fields; false when they are not those of an image
    // Parse reads.
    bool ReadHeader(const uint8_t* header);
    bool ExpandRunLength(const uint8_t* data, int size, int position);
    void Reset();

    int width = 0;
    int height = 0;
    int imageType = 0;
    int pixelDepth = 0;
    int descriptor = 0;
    int colorMapOrigin = 0;
    int colorMapLength = 0;
    int colorMapEntrySize = 0;
    uint8_t* colorMap = nullptr;
    uint8_t* pixels = nullptr;
};
