#pragma once

#include <SDL.h>

#include "platform/sdl/Platform_SDL_Screen_Pacer.h"
#include "platform/sdl/Platform_SDL_Screen_Technology.h"

// Technology 0: an accelerated SDL renderer. The picture is uploaded into a
// streaming texture and drawn as one quad, filtered linearly and scaled to
// fit when interpolating, else enlarged by whole numbers with nearest
// filtering. The renderer multiplies the texture by the expanded modulate
// colour, 0xFFFF included, and clears to the expanded background colour. It
// waits for the vertical blank, or paces itself where the system does not.
class Platform_SDL_Screen_Renderer : public Platform_SDL_Screen_Technology {
public:
    Platform_SDL_Screen_Renderer(SDL_Window* window, bool fullscreen, int width, int height,
                                 bool interpolationMode);
    ~Platform_SDL_Screen_Renderer() override;

    Platform_SDL_Screen_Renderer(const Platform_SDL_Screen_Renderer&) = delete;
    Platform_SDL_Screen_Renderer& operator=(const Platform_SDL_Screen_Renderer&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    // A texture of the picture's size, made when the size changes.
    bool CreateTexture(int width, int height);
    bool CopyBitmapToTexture(const uint16_t* colorData, int width, int height);
    bool DrawTexture(int width, int height, uint16_t modulateColor);
    SDL_ScaleMode ScaleMode() const;

    SDL_Window* window_;
    bool interpolationMode_;
    bool fullscreen_;
    int width_;
    int height_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int textureWidth_;
    int textureHeight_;
    // RGB565 when the renderer samples it itself, else 32-bit pixels widened here.
    Uint32 textureFormat_;
    bool paced_;
    Platform_SDL_Screen_Pacer pacer_;
    int lastWidth_;
    int lastHeight_;
};
