#pragma once

#include <SDL.h>

#include "platform/sdl/Platform_SDL_Screen_Pacer.h"
#include "platform/sdl/Platform_SDL_Screen_Technology.h"

// Technology 1: SDL's software renderer. The picture is copied, modulated and
// converted to the display's pixels, into an off-screen back surface of the
// presentation size (a streaming texture), which is then blitted into the
// window: stretched to fit when interpolating, else enlarged by whole numbers
// while copying and blitted 1:1. The bands around the picture take the
// background colour. It paces itself to the display's refresh rate, as the
// software renderer has no vertical-blank wait of its own.
class Platform_SDL_Screen_Software : public Platform_SDL_Screen_Technology {
public:
    Platform_SDL_Screen_Software(SDL_Window* window, bool fullscreen, int width, int height);
    ~Platform_SDL_Screen_Software() override;

    Platform_SDL_Screen_Software(const Platform_SDL_Screen_Software&) = delete;
    Platform_SDL_Screen_Software& operator=(const Platform_SDL_Screen_Software&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    // Fills a rectangle of the back surface with a colour.
    bool ColorBlt(uint16_t color, const SDL_Rect& rect);
    bool CopyInterpolated(const uint16_t* colorData, int width, int height, uint16_t modulateColor);
    bool CopyScaled(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                    uint16_t backgroundColor, bool changed);
    // Writes the picture's rows, enlarged scale times, into the locked rect.
    bool WriteBlock(const SDL_Rect& rect, const uint16_t* colorData, int width, int scale,
                    uint16_t modulateColor);
    bool BlitInterpolated(int width, int height, uint16_t backgroundColor);
    bool BlitScaled();
    void GetClientSize(int* width, int* height);

    SDL_Window* window_;
    bool interpolationMode_;
    bool fullscreen_;
    int width_;
    int height_;
    SDL_Renderer* renderer_;
    SDL_Texture* backSurface_;
    bool display16_; // the window takes RGB565 as it is; else 32-bit pixels
    uint16_t lastBackground_;
    int lastFrameWidth_;
    int lastFrameHeight_;
    bool bordersDone_;
    Platform_SDL_Screen_Pacer pacer_;
    int lastWidth_;
    int lastHeight_;
};
