#pragma once

#include "render/Bitmap.h"

// An opaque bitmap: a colour plane only, stored area = logical area. The
// frame's back buffer is one of these.
class Bitmap_16bit : public Bitmap {
public:
    Bitmap_16bit() = default;
    // The plane is allocated but not cleared; a size whose plane would be
    // absurd (over 256 MiB or overflowing) gives an empty bitmap.
    Bitmap_16bit(int width, int height);
    ~Bitmap_16bit() override;

    StringId GetType() const override;

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;
};
