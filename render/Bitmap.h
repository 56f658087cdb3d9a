#pragma once

#include "core/StringId.h"
#include "render/Transformation.h"

#include <cstdint>

class Asset;
struct BlitContext;

// A raster image: an optional RGB565 colour plane and an optional 8-bit alpha
// plane over a stored area that lies inside the logical width x height area.
// Logical pixels outside the stored area are transparent black. Colour
// 0xFFFF passed to Blit or Copy means "no tint"; alpha 255 means opaque.
// Drawing never fails: whatever falls outside source or target is clipped.
class Bitmap {
public:
    virtual StringId GetType() const = 0;
    virtual ~Bitmap() = default;

    virtual uint16_t* GetColorData() { return colorData; }
    virtual uint8_t* GetAlphaData() { return alphaData; }
    virtual int GetHPitch() { return hPitch; }
    virtual int GetVPitch() { return vPitch; }
    virtual int GetHOffset() { return hOffset; }
    virtual int GetVOffset() { return vOffset; }

    // Sets every colour word and alpha byte of the stored area to 0.
    virtual void Clear();

    // Fills address the stored area and ignore transformations; an alpha
    // below 255 blends the colour in and raises the alpha plane to at least it.
    virtual void Fill(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha);
    virtual void Fill(uint16_t color, uint8_t alpha);
    // Sets the alpha plane (without blending); nothing without one.
    virtual void FillAlpha(int x1, int y1, int x2, int y2, uint8_t alpha);
    virtual void FillAlpha(uint8_t alpha);

    virtual void Line(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha);
    virtual void Box(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha);

    virtual int GetWidth(int transformation);
    virtual int GetHeight(int transformation);

    // Pixel access in the coordinates seen under the transformation. Outside
    // the stored area reads give 0 and writes are ignored.
    virtual uint16_t GetPixelColor(int x, int y, int transformation);
    virtual uint8_t GetPixelAlpha(int x, int y, int transformation);
    virtual void SetPixelColor(int x, int y, uint16_t color, int transformation);
    virtual void SetPixelAlpha(int x, int y, uint8_t alpha, int transformation);
    virtual void BlendPixel(int x, int y, uint16_t color, uint8_t alpha, int transformation);

    // Draws the region (x1, y1)-(x2, y2), inclusive and in transformed
    // coordinates, blended into the target with its top-left corner at (x, y).
    virtual void Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
                      uint8_t alpha, int transformation);
    virtual void Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation);
    // As Blit, but the source replaces the target's pixels without blending.
    virtual void Copy(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
                      int transformation);
    virtual void Copy(Bitmap* target, int x, int y, uint16_t color, int transformation);

    // A one-frame bitmap file of this class, and the class's frame data.
    virtual void Save(Asset& asset) = 0;
    virtual void Load(Asset& asset) = 0;
    virtual void WriteData(Asset& asset) = 0;
    virtual void ReadData(Asset& asset) = 0;

protected:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Planes beyond this are taken for a corrupt or hostile size field and
    // never allocated.
    static constexpr int64_t kMaxPlaneBytes = int64_t(256) << 20;
    // Logical sizes, offsets and pitches read from a file beyond this are
    // taken for corrupt: it keeps every sum of them far from overflowing.
    static constexpr int32_t kMaxExtent = 1 << 28;
    static bool InExtent(int32_t value) { return value >= 0 && value <= kMaxExtent; }

    // True when a plane of pitch x rows entries is non-empty and may be allocated.
    static bool PlaneSizeAllowed(int pitch, int rows, int bytesPerEntry);

    // Judges the stored size just read from a file, bytesPerEntry being what
    // all planes of the class take per pixel. A size that cannot be stored
    // (negative, or planes beyond kMaxPlaneBytes) makes the bitmap empty; an
    // empty size stays as read. True when planes are to be allocated.
    bool AcceptStoredSize(int bytesPerEntry);
    // Zeroed planes of the stored size, so that a cut file leaves zeros.
    // Planes are always made and freed by these two; if memory runs out the
    // bitmap becomes empty.
    void AllocatePlanes(bool withColor, bool withAlpha);
    void FreePlanes();

    // Plane index of a transformed logical point, or -1 outside the stored area.
    int64_t StoredIndex(int x, int y, int transformation);

    // Cuts the region (x1, y1)-(x2, y2), drawn at (x, y), to this bitmap's
    // stored area as seen under the transformation, to its logical area and
    // to the target's stored area, and sets the context's pitches, positions
    // and size. False when nothing is left to draw.
    bool ClipRegion(int x1, int y1, int x2, int y2, Bitmap& target, int x, int y, int transformation,
                    BlitContext& context);
    // Clamps a rectangle of logical coordinates to the stored area and sets
    // it as the context's target region. False when it is empty.
    bool ClampToStoredArea(int x1, int y1, int x2, int y2, BlitContext& context);

    uint16_t* colorData = nullptr;
    uint8_t* alphaData = nullptr;
    int width = 0;
    int height = 0;
    int hPitch = 0;
    int vPitch = 0;
    int hOffset = 0;
    int vOffset = 0;
};
