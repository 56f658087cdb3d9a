#include "render/RgbaFrame.h"

#include <cstddef>
#include <new>

#include "render/LogicalPlanes.h"
#include "render/Rgb565.h"

bool RgbaFrame::Expand(Bitmap& frame)
{
    LogicalPlanes planes;
    if (!planes.Expand(frame)) {
        problem = planes.GetProblem();
        return false;
    }
    width = planes.GetWidth();
    height = planes.GetHeight();
    const size_t count = size_t(width) * size_t(height);
    pixels.reset(new (std::nothrow) uint8_t[count * 4]);
    if (!pixels) {
        problem = "not enough memory for its pixels";
        return false;
    }
    const uint16_t* colors = planes.GetColors();
    const uint8_t* alphas = planes.GetAlphas();
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = &pixels[i * 4];
        out[0] = uint8_t(WidenRed565(colors[i]));
        out[1] = uint8_t(WidenGreen565(colors[i]));
        out[2] = uint8_t(WidenBlue565(colors[i]));
        out[3] = alphas[i];
    }
    return true;
}
