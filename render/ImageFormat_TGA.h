#pragma once

#include "render/ImageFormat.h"
#include "render/TgaReader.h"

// Truevision TGA files: colour-mapped, true-colour and greyscale images,
// raw or run-length encoded, at 8, 15, 16, 24 and 32 bits per pixel.
class ImageFormat_TGA : public ImageFormat {
public:
    // Accepts a file with the TGA 2.0 footer, or one that the reader parses
    // with sides below 32767 (no TGA 1.0 file has a signature to test).
    static bool Test(Asset& asset);
    static ImageFormat* Create(Asset& asset);

    int GetWidth() override;
    int GetHeight() override;
    int GetCelCount() override { return 1; }
    float GetCelDelay(int) override { return 0; }
    void CopyPixels(uint32_t* block) override;

private:
    ImageFormat_TGA() = default;

    // True when the alpha the pixels (or map entries) carry is to be used.
    bool UsesAlpha() const;
    // One pixel or map entry of a true-colour encoding as 0xAARRGGBB.
    static uint32_t TrueColor(const uint8_t* bytes, int bits, bool alpha);
    uint32_t MapEntry(int index, bool alpha) const;

    TgaReader reader;
    bool parsed = false;
    // Of a TGA 2.0 extension area (see TgaReader), or -1 without one.
    int attributesType = -1;
};
