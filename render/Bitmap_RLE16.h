#pragma once

#include "render/Bitmap.h"

// A 16-bit image kept as records of skipped and literal pixels, split into
// an opaque and a translucent stream and drawn straight from them, always
// whole: Blit ignores the region, the tint, the opacity and the
// transformation. It has no planes; Copy and the pixel reads do nothing.
class Bitmap_RLE16 : public Bitmap {
public:
    Bitmap_RLE16() = default;
    ~Bitmap_RLE16() override;

    StringId GetType() const override;

    uint8_t GetPixelAlpha(int, int, int) override { return 0; }

    void Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
              uint8_t alpha, int transformation) override;
    void Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation) override;
    void Copy(int, int, int, int, Bitmap*, int, int, uint16_t, int) override {}
    void Copy(Bitmap*, int, int, uint16_t, int) override {}

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;

private:
    void FreeStreams();

    int32_t opaqueSize = 0;
    uint8_t* opaqueRuns = nullptr;
    int32_t alphaSize = 0;
    uint8_t* alphaRuns = nullptr;
    // The leading records of each stream that stay inside the stored area;
    // drawing stops where they end.
    int32_t opaqueUsable = 0;
    int32_t alphaUsable = 0;
};
