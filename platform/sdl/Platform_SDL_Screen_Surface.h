#pragma once

#include <SDL.h>

#include "platform/sdl/Platform_SDL_Screen_Pacer.h"
#include "platform/sdl/Platform_SDL_Screen_Technology.h"

// Technology 2: the window's own surface, written pixel by pixel and shown
// with SDL_UpdateWindowSurface. Whole-number enlargement only: a picture that
// fits is enlarged as far as it fits and centred, a larger one shows its
// top-left part. Pixels are widened to 8 bits a channel as a 16-bit picture
// is shown on a display; the rest of the window is black. The surface has no
// vertical-blank wait, so the technology paces itself to the display's rate.
class Platform_SDL_Screen_Surface : public Platform_SDL_Screen_Technology {
public:
    Platform_SDL_Screen_Surface(SDL_Window* window, bool fullscreen, int width, int height);
    ~Platform_SDL_Screen_Surface() override;

    Platform_SDL_Screen_Surface(const Platform_SDL_Screen_Surface&) = delete;
    Platform_SDL_Screen_Surface& operator=(const Platform_SDL_Screen_Surface&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    // Ignored: the enlargement is always by whole numbers.
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    // The window's surface, if its pixels are ones this technology writes.
    SDL_Surface* GetSurface();
    void WritePicture(SDL_Surface* surface, const uint16_t* colorData, int width, int height,
                      uint16_t modulateColor);

    SDL_Window* window_;
    bool fullscreen_;
    int width_;
    int height_;
    int lastWidth_;
    int lastHeight_;
    Platform_SDL_Screen_Pacer pacer_;
};
