#pragma once

#include "render/ImageFormat.h"

// PNG files, decoded with libpng. Every colour type comes out as 8-bit
// samples with true colours and alpha: palettes are expanded, a tRNS chunk
// becomes alpha, grey is widened to RGB and 16-bit samples are scaled down.
// A file libpng gives up on leaves the format empty (size 0) and says why
// in one line of debugger text.
class ImageFormat_PNG : public ImageFormat {
public:
    // Accepts a file that starts with the PNG signature.
    static bool Test(Asset& asset);
    static ImageFormat* Create(Asset& asset);

    ~ImageFormat_PNG() override;

    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int GetCelCount() override { return 1; }
    float GetCelDelay(int) override { return 0; }
    void CopyPixels(uint32_t* block) override;

private:
    ImageFormat_PNG() = default;

    // Reads the whole image with libpng into rows; false when libpng gave
    // up. The caller destroys libpng's structures.
    bool Decode(Asset& asset, void* png, void* info);

    int width = 0;
    int height = 0;
    // Four bytes a pixel: B, G, R, A.
    uint8_t* rows = nullptr;
    uint8_t** rowPointers = nullptr;
};
