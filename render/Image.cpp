#include "render/Image.h"

#include "render/Bitmap_16bitAlphaCrop.h"

#include <cstdlib>

Image::Image(int celCount_, Transformation transformation_, Asset& asset)
    : celCount(celCount_ < 1 ? 1 : celCount_)
    , transformation(transformation_)
{
    ImageFormat* format = ImageFormat::Create(asset, &search);
    if (!format) {
        return;
    }
    const int formatWidth = format->GetWidth();
    const int formatHeight = format->GetHeight();
    // A file without any cel (a GIF with no frame) still makes one, empty.
    if (celCount == 1 && format->GetCelCount() > 1) {
        celCount = format->GetCelCount();
    }
    // Each decoder bounds its own size; this only guards the allocation.
    if (formatWidth > 0 && formatHeight > 0 &&
        int64_t(formatWidth) * formatHeight <= ImageFormat::kMaxPixels) {
        // The decoder writes its whole block, left-over rows included, so the
        // block is the decoder's size and only the cels' rows are used.
        // Zeroed, so that whatever a decoder leaves unwritten is transparent.
        pixels = format->TakePixels();
        if (!pixels) {
            pixels = static_cast<uint32_t*>(
                std::calloc(size_t(formatWidth) * size_t(formatHeight), sizeof(uint32_t)));
            if (pixels) {
                format->CopyPixels(pixels);
            }
        }
        if (pixels) {
            width = formatWidth;
            height = formatHeight / celCount;
        }
    }
    delete format;
}

Image::Image(int width_, int height_)
{
    if (width_ > 0 && height_ > 0 && ImageFormat::SizeAllowed(width_, height_, 1, "Blank")) {
        pixels = static_cast<uint32_t*>(std::calloc(size_t(width_) * size_t(height_), sizeof(uint32_t)));
        if (pixels) {
            width = width_;
            height = height_;
        }
    }
}

Image::~Image()
{
    std::free(pixels);
}

int Image::GetWidth() const
{
    return SwapsSides(transformation) ? height : width;
}

int Image::GetHeight() const
{
    return SwapsSides(transformation) ? width : height;
}

bool Image::InLogicalArea(int x, int y, int cel) const
{
    return pixels && x >= 0 && y >= 0 && cel >= 0 && x < GetWidth() && y < GetHeight() && cel < celCount;
}

void Image::LocateRow(int y, int cel, int64_t& start, int64_t& step) const
{
    // Stored (sx, sy) of logical (x, y), per transformation:
    //   0 (x, y)   1 (y, H-1-x)   2 (W-1-x, H-1-y)   3 (W-1-y, x)
    //   4 (W-1-x, y)   5 (x, H-1-y)
    // Each is linear in x, so a row is a start and a step.
    const int64_t w = width;
    const int64_t top = int64_t(cel) * height;
    const int64_t last = top + height - 1;
    switch (transformation) {
    case Transformation_Rotate90:
        start = y + last * w;
        step = -w;
        break;
    case Transformation_Rotate180:
        start = (w - 1) + (last - y) * w;
        step = -1;
        break;
    case Transformation_Rotate270:
        start = (w - 1 - y) + top * w;
        step = w;
        break;
    case Transformation_MirrorX:
        start = (w - 1) + (top + y) * w;
        step = -1;
        break;
    case Transformation_MirrorY:
        start = (last - y) * w;
        step = 1;
        break;
    default:
        start = (top + y) * w;
        step = 1;
        break;
    }
}

uint32_t Image::GetPixel(int x, int y, int cel) const
{
    if (!InLogicalArea(x, y, cel)) {
        return 0;
    }
    int64_t start;
    int64_t step;
    LocateRow(y, cel, start, step);
    return pixels[start + x * step];
}

void Image::SetPixel(int x, int y, uint32_t value)
{
    if (!InLogicalArea(x, y, 0)) {
        return;
    }
    int64_t start;
    int64_t step;
    LocateRow(y, 0, start, step);
    pixels[start + x * step] = value;
}

const uint32_t* Image::GetRow(int y, int cel, uint32_t* scratch) const
{
    if (!InLogicalArea(0, y, cel)) {
        return nullptr;
    }
    int64_t start;
    int64_t step;
    LocateRow(y, cel, start, step);
    if (step == 1) {
        return pixels + start;
    }
    const uint32_t* source = pixels + start;
    const int count = GetWidth();
    for (int x = 0; x < count; ++x, source += step) {
        scratch[x] = *source;
    }
    return scratch;
}

BitmapStrip* CreateBitmapStrip(const Image& image)
{
    BitmapStrip* strip = new BitmapStrip;
    for (int cel = 0; cel < image.GetCelCount(); ++cel) {
        strip->Add(new Bitmap_16bitAlphaCrop(image, cel));
    }
    return strip;
}
