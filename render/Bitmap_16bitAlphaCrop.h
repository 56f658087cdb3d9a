#pragma once

#include "render/Bitmap.h"

class Image;

// Colour and alpha stored only for the smallest rectangle that holds every
// visible pixel; the rest of the logical image is transparent and is
// neither stored nor drawn. Every imported image becomes one of these.
class Bitmap_16bitAlphaCrop : public Bitmap {
public:
    Bitmap_16bitAlphaCrop() = default;
    // One cel of an image, seen through the image's transformation: its
    // logical size, and colour (truncated to RGB565) and alpha stored for
    // the bounding box of the pixels whose alpha is not 0.
    explicit Bitmap_16bitAlphaCrop(const Image& image, int cel = 0);
    ~Bitmap_16bitAlphaCrop() override;

    StringId GetType() const override;

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;

private:
    // The data section; the legacy form stores offsets and pitches as
    // unsigned 16-bit values.
    void ReadSection(Asset& asset, bool legacy);
};
