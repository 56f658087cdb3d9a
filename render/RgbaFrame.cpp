#include "render/RgbaFrame.h"

#include <cstddef>
#include <new>

#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Rgb565.h"

namespace {

// Zeroed colour and alpha planes over a whole logical area.
class ZeroedPlanes : public Bitmap_16bitAlpha {
public:
    ZeroedPlanes(int logicalWidth, int logicalHeight)
    {
        width = hPitch = logicalWidth;
        height = vPitch = logicalHeight;
        AllocatePlanes(true, true);
    }
};

} // namespace

bool RgbaFrame::Expand(Bitmap& frame)
{
    width = frame.GetWidth(Transformation_None);
    height = frame.GetHeight(Transformation_None);
    if (width <= 0 || height <= 0) {
        problem = "no pixels to write";
        return false;
    }
    if (int64_t(width) * height > kMaxPixels) {
        problem = "too many pixels to write";
        return false;
    }
    // A frame of a small stored area can have a large logical size: what it
    // takes here is only known to fit once it is allocated.
    const size_t count = size_t(width) * size_t(height);
    pixels.reset(new (std::nothrow) uint8_t[count * 4]);
    // The frame copied unblended onto zeroed planes of its logical size: a
    // copy writes each class's colour and alpha as they are, and leaves 0
    // wherever the frame stores nothing.
    ZeroedPlanes planes(width, height);
    if (!pixels || !planes.GetColorData()) {
        pixels.reset();
        problem = "not enough memory for its pixels";
        return false;
    }
    static const StringId rle16("Bitmap_RLE16");
    if (frame.GetType() == rle16) {
        // Its copy does nothing by design; the decode writes what it holds.
        static_cast<Bitmap_RLE16&>(frame).Decode(&planes, 0, 0);
    } else {
        frame.Copy(&planes, 0, 0, 0xFFFF, Transformation_None);
    }
    const uint16_t* colors = planes.GetColorData();
    const uint8_t* alphas = planes.GetAlphaData();
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = &pixels[i * 4];
        out[0] = uint8_t(WidenRed565(colors[i]));
        out[1] = uint8_t(WidenGreen565(colors[i]));
        out[2] = uint8_t(WidenBlue565(colors[i]));
        out[3] = alphas[i];
    }
    return true;
}
