#pragma once

#include "render/Bitmap.h"

// Alpha only: drawn as a coverage mask in the drawing colour (white when
// untinted).
class Bitmap_Alpha : public Bitmap {
public:
    Bitmap_Alpha() = default;
    ~Bitmap_Alpha() override;

    StringId GetType() const override;

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;
};
