#pragma once

#include <cstdint>

class Bitmap_16bit;

// The picture every frame is drawn into, handed to the screen once a frame.
class BackBuffer {
public:
    // A cleared bitmap of the screen size.
    BackBuffer(int width, int height);
    ~BackBuffer();

    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    Bitmap_16bit* GetBitmap() const { return bitmap; }

    // Shows the picture multiplied by modulateColor (0xFFFF: unchanged).
    void Present(uint16_t modulateColor);

private:
    Bitmap_16bit* bitmap;
    uint16_t backgroundColor = 0;
};
