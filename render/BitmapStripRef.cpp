#include "render/BitmapStripRef.h"

#include "render/Bitmap_16bit.h"

namespace {

// What a handle without frames answers for a frame: 0 x 0, so drawing it
// does nothing and every pixel read gives 0.
Bitmap* EmptyBitmap()
{
    static Bitmap_16bit empty;
    return &empty;
}

} // namespace

int BitmapStripRef::GetCelCount() const
{
    return strip ? strip->GetCount() : 0;
}

Bitmap* BitmapStripRef::GetCel(int cel) const
{
    const int count = GetCelCount();
    if (count == 0) {
        return EmptyBitmap();
    }
    int index = cel % count;
    if (index < 0) {
        index += count;
    }
    Bitmap* frame = strip->Get(index);
    return frame ? frame : EmptyBitmap();
}

int BitmapStripRef::GetCelWidth(int cel) const
{
    return GetCel(cel)->GetWidth(Transformation_None);
}

int BitmapStripRef::GetCelHeight(int cel) const
{
    return GetCel(cel)->GetHeight(Transformation_None);
}

void BitmapStripRef::BlitCel(int cel, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
                             int transformation) const
{
    if (GetCelCount() == 0) {
        return;
    }
    GetCel(cel)->Blit(target, x, y, color, alpha, transformation);
}

void BitmapStripRef::Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
                          uint8_t alpha, int transformation) const
{
    GetCel(0)->Blit(x1, y1, x2, y2, target, x, y, color, alpha, transformation);
}
