#pragma once

#include "render/Bitmap.h"

struct EncodedRuns;
struct RunWindow;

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

    void Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
              int transformation) override;
    void Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation) override;
    void Copy(int, int, int, int, Bitmap*, int, int, uint16_t, int) override { }
    void Copy(Bitmap*, int, int, uint16_t, int) override { }

    // The records written unblended into the target's planes, with the
    // stored area's top-left at (x + hOffset, y + vOffset): opaque colours
    // with alpha 255, translucent ones with their own alpha. What no record
    // covers keeps its value. For tools that show a file's pixels as stored.
    void Decode(Bitmap* target, int x, int y);

    // Replaces the content with records made by the encoder.
    void SetRuns(const EncodedRuns& runs);

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;

private:
    void FreeStreams();
    // Where the stored area lands in the target's planes; false when nowhere.
    bool PlaceWindow(Bitmap& target, int x, int y, RunWindow& w) const;

    int32_t opaqueSize = 0;
    uint8_t* opaqueRuns = nullptr;
    int32_t alphaSize = 0;
    uint8_t* alphaRuns = nullptr;
    // The leading records of each stream that stay inside the stored area;
    // drawing stops where they end.
    int32_t opaqueUsable = 0;
    int32_t alphaUsable = 0;
};
