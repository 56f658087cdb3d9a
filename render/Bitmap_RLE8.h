#pragma once

#include "render/Bitmap.h"

struct EncodedRuns;
struct RunWindow;

// A palette image of up to 255 colours kept run-length encoded and drawn
// straight from its runs: an opaque stream of palette indices and a
// translucent stream of (alpha, index) pairs. It has no planes; filling,
// clearing and pixel writes do nothing, and only Blit, Copy and
// GetPixelAlpha look at the pixels. The transformation is not applied.
class Bitmap_RLE8 : public Bitmap {
public:
    Bitmap_RLE8() = default;
    ~Bitmap_RLE8() override;

    StringId GetType() const override;

    void Clear() override { }
    void Fill(int, int, int, int, uint16_t, uint8_t) override { }
    void Fill(uint16_t, uint8_t) override { }
    int GetWidth(int transformation) override;
    int GetHeight(int transformation) override;
    uint16_t GetPixelColor(int, int, int) override { return 0; }
    // 255 where the opaque stream has a pixel, else 0: translucent pixels read as 0.
    uint8_t GetPixelAlpha(int x, int y, int transformation) override;
    void SetPixelColor(int, int, uint16_t, int) override { }
    void SetPixelAlpha(int, int, uint8_t, int) override { }
    void BlendPixel(int, int, uint16_t, uint8_t, int) override { }

    void Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
              int transformation) override;
    void Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation) override;
    void Copy(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
              int transformation) override;
    void Copy(Bitmap* target, int x, int y, uint16_t color, int transformation) override;

    // The stored area in the logical one. The base's getters answer 0 for
    // this class: with no planes it must never look like a drawing target.
    int GetStoredX() const { return hOffset; }
    int GetStoredY() const { return vOffset; }
    int GetStoredWidth() const { return hPitch; }
    int GetStoredHeight() const { return vPitch; }

    // Replaces the content with runs made by the encoder; the palette holds
    // at most 255 colours and the stored area lies in a logical size of at
    // most 65535 pixels a side.
    void SetRuns(const EncodedRuns& runs);

    void Save(Asset& asset) override;
    void Load(Asset& asset) override;
    void WriteData(Asset& asset) override;
    void ReadData(Asset& asset) override;

private:
    void FreeStreams();
    // Chooses the palette of a draw: the plain one, or the tinted copy.
    void SelectPalette(uint16_t color);
    // Where the region lands in the target's planes; false when nowhere.
    bool PlaceRegion(int x1, int y1, int x2, int y2, Bitmap& target, int x, int y, RunWindow& window);
    // The leading part of a stream made of whole, in-row runs with indices
    // inside the palette: drawing stops where it ends.
    int32_t UsableBytes(const uint8_t* stream, int32_t size, bool translucent) const;

    // The base's fields stay zero; these, 16-bit, are the bitmap's own.
    bool transparentIndex = false; // index 255 in the opaque stream is no pixel
    uint16_t hOffset = 0;
    uint16_t vOffset = 0;
    uint16_t hPitch = 0;
    uint16_t vPitch = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t opaqueSize = 0;
    uint8_t* opaqueRuns = nullptr;
    int32_t alphaSize = 0;
    uint8_t* alphaRuns = nullptr;
    uint8_t paletteCount = 0;
    uint16_t* palette = nullptr;
    uint16_t* tintedPalette = nullptr; // the palette modulated by the last tint
    const uint16_t* activePalette = nullptr;
    int32_t opaqueUsable = 0;
    int32_t alphaUsable = 0;
};
