#pragma once

#include "render/DecodedImageFormat.h"

// PNG files, decoded with libpng. Every colour type comes out as 8-bit
// samples with true colours and alpha: palettes are expanded, a tRNS chunk
// becomes alpha, grey is widened to RGB and 16-bit samples are scaled down.
// A file libpng gives up on leaves the format empty (size 0) and says why
// in one line of debugger text.
class ImageFormat_PNG : public DecodedImageFormat {
public:
    // Accepts a file that starts with the PNG signature.
    static bool Test(Asset& asset);
    static ImageFormat* Create(Asset& asset);

    ~ImageFormat_PNG() override;

private:
    ImageFormat_PNG() = default;

    // Reads the whole image with libpng into rows; false when libpng gave
    // up. The caller destroys libpng's structures.
    bool Decode(Asset& asset, void* png, void* info);

    // Into the pixels, one a row, while libpng reads.
    uint8_t** rowPointers = nullptr;
};
