#include "platform/sdl/Platform_SDL_Screen_Placement.h"

#include <algorithm>

Platform_SDL_Screen_Placement Platform_SDL_Screen_Placement::Integer(int areaWidth, int areaHeight, int width,
                                                                     int height)
{
    Platform_SDL_Screen_Placement placement;
    if (width <= 0 || height <= 0 || width > areaWidth || height > areaHeight)
        return placement;
    int scale = std::min(areaWidth / width, areaHeight / height);
    placement.scale = static_cast<float>(scale);
    placement.x = static_cast<float>((areaWidth - width * scale) / 2);
    placement.y = static_cast<float>((areaHeight - height * scale) / 2);
    return placement;
}

Platform_SDL_Screen_Placement Platform_SDL_Screen_Placement::Smooth(int areaWidth, int areaHeight, int width,
                                                                    int height)
{
    Platform_SDL_Screen_Placement placement;
    if (width <= 0 || height <= 0)
        return placement;
    placement.scale = std::min(static_cast<float>(areaWidth) / static_cast<float>(width),
                               static_cast<float>(areaHeight) / static_cast<float>(height));
    placement.x = (static_cast<float>(areaWidth) - static_cast<float>(width) * placement.scale) * 0.5f;
    placement.y = (static_cast<float>(areaHeight) - static_cast<float>(height) * placement.scale) * 0.5f;
    return placement;
}

void Platform_SDL_Screen_Placement::ToPicture(bool smooth, int areaWidth, int areaHeight, int width,
                                              int height, float* x, float* y)
{
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0 || !x || !y)
        return;
    Platform_SDL_Screen_Placement placement =
        smooth ? Smooth(areaWidth, areaHeight, width, height) : Integer(areaWidth, areaHeight, width, height);
    *x = (*x - placement.x) / placement.scale;
    *y = (*y - placement.y) / placement.scale;
}
