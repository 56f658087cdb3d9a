#include "render/ImageFormat_TGA.h"

#include "assets/Asset.h"
#include "core/Diagnostics.h"
#include "core/LittleEndian.h"

#include <cstddef>
#include <new>

namespace {

constexpr int kMaxTestedSide = 32767;

// A 5-bit channel widened as trunc(c / 31 * 255).
uint32_t Widen5(uint32_t c)
{
    return uint32_t(float(c / 31.0) * 255.0f);
}

bool ReadAt(Asset& asset, int position, uint8_t* bytes, int count)
{
    return position >= 0 && asset.SetPosition(position, 0) == position && asset.Read(bytes, count) == count;
}

// Reads the image of the open asset, whose image part ends at imageEnd:
// the header first, and then no more of the file than the header's sizes
// can take, so that a large file that is no TGA costs 18 bytes.
bool ParseImage(Asset& asset, int imageEnd, TgaReader& reader)
{
    uint8_t header[TgaReader::kHeaderSize];
    if (!ReadAt(asset, 0, header, TgaReader::kHeaderSize)) {
        return false;
    }
    const int64_t needed = TgaReader::ImageBytes(header);
    const int size = int(needed < imageEnd ? needed : imageEnd);
    if (size <= 0) {
        return false;
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[size_t(size)];
    const bool parsed = bytes && ReadAt(asset, 0, bytes, size) && reader.Parse(bytes, size);
    delete[] bytes;
    return parsed;
}

// The attributes type of the extension area the footer names, or -1 when
// the area is not wholly between the header and the footer or does not
// give its own size.
int ReadAttributesType(Asset& asset, const uint8_t* footer, int footerStart)
{
    const uint32_t offset = TgaReader::ExtensionAreaOffset(footer);
    uint8_t size[2];
    uint8_t type[1];
    if (offset < uint32_t(TgaReader::kHeaderSize) ||
        int64_t(offset) + TgaReader::kExtensionAreaSize > footerStart ||
        !ReadAt(asset, int(offset), size, 2) || LoadLE16(size) != TgaReader::kExtensionAreaSize ||
        !ReadAt(asset, int(offset) + TgaReader::kExtensionAreaSize - 1, type, 1)) {
        return -1;
    }
    return type[0];
}

} // namespace

bool ImageFormat_TGA::Test(Asset& asset)
{
    if (!asset.Open()) {
        return false;
    }
    const int size = asset.SetPosition(0, 2);
    uint8_t signature[TgaReader::kSignatureSize] = {};
    bool accepted =
        ReadAt(asset, size - 18, signature, TgaReader::kSignatureSize) && TgaReader::IsSignature(signature);
    if (!accepted) {
        TgaReader reader;
        accepted = ParseImage(asset, size, reader) && reader.GetWidth() < kMaxTestedSide &&
            reader.GetHeight() < kMaxTestedSide;
    }
    asset.Close();
    return accepted;
}

ImageFormat* ImageFormat_TGA::Create(Asset& asset)
{
    ImageFormat_TGA* format = new ImageFormat_TGA;
    if (asset.Open()) {
        // Nothing of the image lies in a footer.
        int imageEnd = asset.SetPosition(0, 2);
        uint8_t footer[TgaReader::kFooterSize];
        if (ReadAt(asset, imageEnd - TgaReader::kFooterSize, footer, TgaReader::kFooterSize) &&
            TgaReader::IsSignature(footer + TgaReader::kSignatureOffset)) {
            imageEnd -= TgaReader::kFooterSize;
            format->attributesType = ReadAttributesType(asset, footer, imageEnd);
        }
        format->parsed = ParseImage(asset, imageEnd, format->reader);
        asset.Close();
    }
    if (!format->parsed) {
        DebugText("TGA file could not be read\n");
    }
    return format;
}

int ImageFormat_TGA::GetWidth()
{
    return parsed ? reader.GetWidth() : 0;
}

int ImageFormat_TGA::GetHeight()
{
    return parsed ? reader.GetHeight() : 0;
}

bool ImageFormat_TGA::UsesAlpha() const
{
    // Writers often leave the alpha of an opaque image at 0 and say so only
    // by declaring no alpha bits, or in the extension area. Such an image
    // shows opaque; so does one whose every alpha is 0, which no one means.
    const int attributes = attributesType;
    if ((reader.GetDescriptor() & 0x0F) == 0 || (attributes >= 0 && attributes < 3)) {
        return false;
    }
    int bytes;
    int count;
    const uint8_t* values;
    if (reader.IsColorMapped()) {
        if (reader.GetColorMapEntrySize() != 32) {
            return false;
        }
        bytes = 4;
        count = reader.GetColorMapLength();
        values = reader.GetColorMap();
    } else {
        if (reader.GetPixelDepth() != 32 && !(reader.IsGreyscale() && reader.GetPixelDepth() == 16)) {
            return false;
        }
        bytes = reader.GetPixelBytes();
        count = reader.GetWidth() * reader.GetHeight();
        values = reader.GetPixels();
    }
    for (int i = 0; i < count; ++i) {
        if (values[i * bytes + bytes - 1] != 0) {
            return true;
        }
    }
    return false;
}

uint32_t ImageFormat_TGA::TrueColor(const uint8_t* bytes, int bits, bool alpha)
{
    switch (bits) {
    case 32: {
        const uint32_t a = alpha ? bytes[3] : 0xFF;
        return a << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
    }
    case 24: return 0xFF000000 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
    default: {
        // A RRRRR GGGGG BBBBB, low byte first; the attribute bit is not alpha here.
        const uint32_t word = LoadLE16(bytes);
        return 0xFF000000 | Widen5((word >> 10) & 31) << 16 | Widen5((word >> 5) & 31) << 8 |
            Widen5(word & 31);
    }
    }
}

uint32_t ImageFormat_TGA::MapEntry(int index, bool alpha) const
{
    // The map holds entries from its origin on; any other index is invalid
    // and shows as transparent black.
    const int entry = index - reader.GetColorMapOrigin();
    if (entry < 0 || entry >= reader.GetColorMapLength()) {
        return 0;
    }
    const int bits = reader.GetColorMapEntrySize();
    return TrueColor(reader.GetColorMap() + entry * ((bits + 7) / 8), bits, alpha);
}

void ImageFormat_TGA::CopyPixels(uint32_t* block)
{
    if (!parsed) {
        return;
    }
    const int w = reader.GetWidth();
    const int h = reader.GetHeight();
    const int bytesPerPixel = reader.GetPixelBytes();
    const int depth = reader.GetPixelDepth();
    const bool topToBottom = (reader.GetDescriptor() & 0x20) != 0;
    const bool rightToLeft = (reader.GetDescriptor() & 0x10) != 0;
    const bool alpha = UsesAlpha();
    const uint8_t* in = reader.GetPixels();
    for (int stored = 0; stored < h; ++stored) {
        const int y = topToBottom ? stored : h - 1 - stored;
        uint32_t* row = block + size_t(y) * size_t(w);
        for (int i = 0; i < w; ++i, in += bytesPerPixel) {
            uint32_t pixel;
            if (reader.IsColorMapped()) {
                pixel = MapEntry(depth == 8 ? in[0] : LoadLE16(in), alpha);
            } else if (reader.IsGreyscale()) {
                const uint32_t a = (depth == 16 && alpha) ? in[1] : 0xFF;
                pixel = a << 24 | uint32_t(in[0]) * 0x010101;
            } else {
                pixel = TrueColor(in, depth, alpha);
            }
            row[rightToLeft ? w - 1 - i : i] = pixel;
        }
    }
}
