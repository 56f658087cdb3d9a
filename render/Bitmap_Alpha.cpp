#include "render/Bitmap_Alpha.h"

Bitmap_Alpha::~Bitmap_Alpha()
{
    delete[] alphaData;
}

StringId Bitmap_Alpha::GetType() const
{
    static const StringId type("Bitmap_Alpha");
    return type;
}

// Filled in with the file format.
void Bitmap_Alpha::Save(Asset&) {}
void Bitmap_Alpha::Load(Asset&) {}
void Bitmap_Alpha::WriteData(Asset&) {}
void Bitmap_Alpha::ReadData(Asset&) {}
