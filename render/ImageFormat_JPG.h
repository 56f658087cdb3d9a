#pragma once

#include "render/DecodedImageFormat.h"

// JPEG files in the JFIF layout, decoded with libjpeg. Greyscale files come
// out grey; a file libjpeg cannot decode leaves the format empty (size 0)
// and says why in one line of debugger text.
class ImageFormat_JPG : public DecodedImageFormat {
public:
    // Accepts a file that starts with a start-of-image marker followed by a
    // JFIF APP0 marker (FF D8 FF E0); other JPEG layouts are not taken.
    static bool Test(Asset& asset);
    static ImageFormat* Create(Asset& asset);

private:
    ImageFormat_JPG() = default;

    // Fills pixels, width and height from the file's bytes; false (all
    // left empty) when libjpeg gives up on them.
    bool Decode(const uint8_t* bytes, int size);
};
