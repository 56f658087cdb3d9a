#include "platform/CursorPicture.h"

#include "core/Diagnostics.h"
#include "render/Rgb565.h"

bool CursorPicture::Check(int width, int height, const uint16_t* colorData, const uint8_t* alphaData)
{
    if (width > 0 && height > 0 && colorData && alphaData)
        return true;
    DebugText("Couldn't create cursor: no picture of %d x %d pixels\n", width, height);
    return false;
}

void CursorPicture::Convert(int width, int height, const uint16_t* colorData, const uint8_t* alphaData,
                            uint32_t* rows, size_t rowPixels)
{
    for (int y = 0; y < height; ++y) {
        uint32_t* row = rows + size_t(y) * rowPixels;
        const size_t first = size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = alphaData[first + x] < 128 ? 0 : Expand565(colorData[first + x]);
    }
}
