#pragma once

#include "render/GifReader.h"
#include "render/ImageFormat.h"

// GIF files, still or animated. Every frame becomes one cel of the screen's
// size holding only that frame's rectangle on transparent black: frames are
// neither composited onto each other nor disposed.
class ImageFormat_GIF : public ImageFormat {
public:
    // Accepts a file that starts with "GIF".
    static bool Test(Asset& asset);
    // Reads the file; the asset is left open after a successful read, for
    // its owner to close.
    static ImageFormat* Create(Asset& asset);

    int GetWidth() override;
    int GetHeight() override;
    int GetCelCount() override;
    float GetCelDelay(int cel) override;
    void CopyPixels(uint32_t* block) override;

private:
    ImageFormat_GIF() = default;

    // Writes a frame's decoded pixels into its cel, clipped to the cel.
    void CopyFrame(const GifFrame& frame, uint32_t* cel);

    GifReader reader;
    bool read = false;
};
