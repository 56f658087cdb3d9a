#include "render/Bitmap_16bit.h"

#include <cstddef>

Bitmap_16bit::Bitmap_16bit(int w, int h)
{
    if (!PlaneSizeAllowed(w, h, sizeof(uint16_t))) {
        return;
    }
    width = hPitch = w;
    height = vPitch = h;
    // Zeroed although the back buffer clears it anyway: no pixel of a fresh
    // bitmap is ever read uninitialised.
    colorData = new uint16_t[size_t(w) * size_t(h)]();
}

Bitmap_16bit::~Bitmap_16bit()
{
    delete[] colorData;
}

StringId Bitmap_16bit::GetType() const
{
    static const StringId type("Bitmap_16bit");
    return type;
}

// Filled in with the file format.
void Bitmap_16bit::Save(Asset&) {}
void Bitmap_16bit::Load(Asset&) {}
void Bitmap_16bit::WriteData(Asset&) {}
void Bitmap_16bit::ReadData(Asset&) {}
