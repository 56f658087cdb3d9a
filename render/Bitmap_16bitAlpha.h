#pragma once

#include "render/Bitmap.h"

// Colour and alpha over the whole image; drawn with the alpha-blend kernels.
class Bitmap_16bitAlpha : public Bitmap {
public:
    Bitmap_16bitAlpha() = default;
    ~Bitmap_16bitAlpha() override;

    StringId GetType() const override;

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;
};
