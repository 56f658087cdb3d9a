#include "render/Bitmap_16bitAlpha.h"

Bitmap_16bitAlpha::~Bitmap_16bitAlpha()
{
    delete[] colorData;
    delete[] alphaData;
}

StringId Bitmap_16bitAlpha::GetType() const
{
    static const StringId type("Bitmap_16bitAlpha");
    return type;
}

// Filled in with the file format.
void Bitmap_16bitAlpha::Save(Asset&) {}
void Bitmap_16bitAlpha::Load(Asset&) {}
void Bitmap_16bitAlpha::WriteData(Asset&) {}
void Bitmap_16bitAlpha::ReadData(Asset&) {}
