#pragma once

#include <cstdint>

#include "render/BitmapStrip.h"
#include "render/Transformation.h"

class Bitmap;

// A handle on a shared BitmapStrip, or null. Copying a handle does not count
// as a reference: the ResourceManager counts only what LoadBitmapStrip and
// AssignBitmapStrip set and ReleaseBitmapStrip lets go. A null handle
// behaves as an empty strip, and every read below works on it.
//
// Cel numbers wrap: cel n is frame n modulo the frame count, a negative
// remainder raised by the count (cel -1 is the last frame).
class BitmapStripRef {
public:
    BitmapStripRef() = default;
    // A handle on a strip no entry counts yet. The first AssignBitmapStrip
    // from it hands the strip and its frames to the ResourceManager, which
    // deletes them after the last release.
    explicit BitmapStripRef(BitmapStrip* shared)
        : strip(shared)
    { }

    BitmapStrip* GetStrip() const { return strip; }
    bool IsNull() const { return strip == nullptr; }
    bool operator==(const BitmapStripRef& other) const { return strip == other.strip; }
    bool operator!=(const BitmapStripRef& other) const { return strip != other.strip; }

    int GetCelCount() const;
    // The frame of the cel; with no frames, an empty bitmap that draws nothing.
    Bitmap* GetCel(int cel) const;
    // Untransformed size of the cel's frame; 0 with no frames.
    int GetCelWidth(int cel) const;
    int GetCelHeight(int cel) const;

    // The whole frame of the cel drawn into the target; nothing with no frames.
    void BlitCel(int cel, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
                 int transformation) const;
    // The region (x1, y1)-(x2, y2), inclusive, of frame 0: tiles of a sheet.
    void Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
              int transformation) const;

private:
    friend void LoadBitmapStrip(const char* path, BitmapStripRef& handle, int celCount,
                                Transformation transformation);
    friend void AssignBitmapStrip(BitmapStripRef& handle, const BitmapStripRef& other);
    friend void ReleaseBitmapStrip(BitmapStripRef& handle);

    BitmapStrip* strip = nullptr;
};
