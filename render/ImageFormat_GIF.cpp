#include "render/ImageFormat_GIF.h"

#include "assets/Asset.h"

#include <cstring>

namespace {

// The image row of coded row r of an interlaced image h rows high: first
// every 8th row from 0, then every 8th from 4, every 4th from 2, and every
// 2nd from 1.
int InterlacedRow(int r, int h)
{
    const int pass1 = (h + 7) / 8;
    if (r < pass1) {
        return r * 8;
    }
    r -= pass1;
    const int pass2 = (h + 3) / 8;
    if (r < pass2) {
        return 4 + r * 8;
    }
    r -= pass2;
    const int pass3 = (h + 1) / 4;
    if (r < pass3) {
        return 2 + r * 4;
    }
    return 1 + (r - pass3) * 2;
}

} // namespace

bool ImageFormat_GIF::Test(Asset& asset)
{
    const uint8_t signature[] = {'G', 'I', 'F'};
    return StartsWith(asset, signature, sizeof(signature));
}

ImageFormat* ImageFormat_GIF::Create(Asset& asset)
{
    ImageFormat_GIF* format = new ImageFormat_GIF;
    format->read = format->reader.Read(asset);
    return format;
}

int ImageFormat_GIF::GetWidth()
{
    return read ? reader.GetScreenWidth() : 0;
}

int ImageFormat_GIF::GetHeight()
{
    return read ? reader.GetScreenHeight() * reader.GetFrameCount() : 0;
}

int ImageFormat_GIF::GetCelCount()
{
    return read ? reader.GetFrameCount() : 0;
}

float ImageFormat_GIF::GetCelDelay(int cel)
{
    if (!read || cel < 0 || cel >= reader.GetFrameCount()) {
        return 0;
    }
    return float(reader.GetFrame(cel).delay / 100.0);
}

void ImageFormat_GIF::CopyPixels(uint32_t* block)
{
    const size_t celPixels = size_t(GetWidth()) * size_t(reader.GetScreenHeight());
    std::memset(block, 0, celPixels * size_t(GetCelCount()) * sizeof(uint32_t));
    for (int f = 0; f < GetCelCount(); ++f) {
        CopyFrame(reader.GetFrame(f), block + celPixels * size_t(f));
    }
}

void ImageFormat_GIF::CopyFrame(const GifFrame& frame, uint32_t* cel)
{
    const int screenWidth = reader.GetScreenWidth();
    const int screenHeight = reader.GetScreenHeight();
    if (frame.left >= screenWidth || frame.top >= screenHeight) {
        return;
    }
    // Indices past the palette have no colour; the transparent one neither.
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = i < frame.paletteSize ? frame.palette[i] : 0;
    }
    const int visibleWidth = frame.left + frame.width > screenWidth ? screenWidth - frame.left : frame.width;
    for (int r = 0; r < frame.height; ++r) {
        const int64_t rowStart = int64_t(r) * frame.width;
        if (rowStart >= frame.decodedCount) {
            break;
        }
        const int y = frame.top + (frame.interlaced ? InterlacedRow(r, frame.height) : r);
        if (y >= screenHeight) {
            continue;
        }
        const int64_t decoded = frame.decodedCount - rowStart;
        const int count = decoded < visibleWidth ? int(decoded) : visibleWidth;
        const uint8_t* in = frame.indices + rowStart;
        uint32_t* out = cel + size_t(y) * size_t(screenWidth) + frame.left;
        if (frame.transparentIndex < 0) {
            for (int x = 0; x < count; ++x) {
                out[x] = colors[in[x]];
            }
        } else {
            for (int x = 0; x < count; ++x) {
                if (in[x] != frame.transparentIndex) {
                    out[x] = colors[in[x]];
                }
            }
        }
    }
}
