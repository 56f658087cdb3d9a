#include "render/Bitmap_16bitAlphaCrop.h"

Bitmap_16bitAlphaCrop::~Bitmap_16bitAlphaCrop()
{
    delete[] colorData;
    delete[] alphaData;
}

StringId Bitmap_16bitAlphaCrop::GetType() const
{
    static const StringId type("Bitmap_16bitAlphaCrop");
    return type;
}

// Filled in with the file format.
void Bitmap_16bitAlphaCrop::Save(Asset&) {}
void Bitmap_16bitAlphaCrop::Load(Asset&) {}
void Bitmap_16bitAlphaCrop::WriteData(Asset&) {}
void Bitmap_16bitAlphaCrop::ReadData(Asset&) {}
