#include "render/DecodedImageFormat.h"

#include <cstdlib>
#include <cstring>

DecodedImageFormat::~DecodedImageFormat()
{
    std::free(pixels);
}

void DecodedImageFormat::Discard()
{
    std::free(pixels);
    pixels = nullptr;
    width = height = 0;
}

void DecodedImageFormat::CopyPixels(uint32_t* block)
{
    if (pixels) {
        std::memcpy(block, pixels, size_t(width) * size_t(height) * sizeof(uint32_t));
    }
}

uint32_t* DecodedImageFormat::TakePixels()
{
    uint32_t* taken = pixels;
    pixels = nullptr;
    return taken;
}
