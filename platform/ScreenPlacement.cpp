#include "platform/ScreenPlacement.h"

#include <algorithm>

ScreenPlacement ScreenPlacement::Integer(int areaWidth, int areaHeight, int width, int height)
{
    ScreenPlacement placement;
    if (width <= 0 || height <= 0 || width > areaWidth || height > areaHeight)
        return placement;
    int scale = std::min(areaWidth / width, areaHeight / height);
    placement.scale = static_cast<float>(scale);
    placement.x = static_cast<float>((areaWidth - width * scale) / 2);
    placement.y = static_cast<float>((areaHeight - height * scale) / 2);
    return placement;
}

ScreenPlacement ScreenPlacement::Smooth(int areaWidth, int areaHeight, int width, int height)
{
    ScreenPlacement placement;
    if (width <= 0 || height <= 0)
        return placement;
    placement.scale = std::min(static_cast<float>(areaWidth) / static_cast<float>(width),
                               static_cast<float>(areaHeight) / static_cast<float>(height));
    placement.x = (static_cast<float>(areaWidth) - static_cast<float>(width) * placement.scale) * 0.5f;
    placement.y = (static_cast<float>(areaHeight) - static_cast<float>(height) * placement.scale) * 0.5f;
    return placement;
}

void ScreenPlacement::ToPicture(bool smooth, int areaWidth, int areaHeight, int width, int height, float* x,
                                float* y)
{
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0 || !x || !y)
        return;
    ScreenPlacement placement =
        smooth ? Smooth(areaWidth, areaHeight, width, height) : Integer(areaWidth, areaHeight, width, height);
    *x = (*x - placement.x) / placement.scale;
    *y = (*y - placement.y) / placement.scale;
}
