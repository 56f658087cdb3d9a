#pragma once

#include "render/ImageFormat.h"

// A format of one cel whose decoder reads the whole file when the format is
// made, straight into a block of 0xAARRGGBB pixels (PNG, JPEG). A file the
// decoder gives up on leaves the format empty: size 0 and no block.
class DecodedImageFormat : public ImageFormat {
public:
    ~DecodedImageFormat() override;

    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int GetCelCount() override { return 1; }
    float GetCelDelay(int) override { return 0; }
    void CopyPixels(uint32_t* block) override;
    uint32_t* TakePixels() override;

protected:
    DecodedImageFormat() = default;

    // Frees what a decoder that gave up had made, and empties the format.
    void Discard();

    int width = 0;
    int height = 0;
    // Allocated with std::malloc or std::calloc.
    uint32_t* pixels = nullptr;
};
