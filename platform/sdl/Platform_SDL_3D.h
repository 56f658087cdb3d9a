#pragma once

#include <SDL.h>

#include "platform/Device3D.h"

class Platform_SDL_OS;

// The 3-D device on SDL, drawing into the OS service's window through one
// technology, number 0: OpenGL 2.1 (Platform_SDL_3D_OpenGL).
//
// Sharing the window with the screen service (whose technology 0 draws
// through SDL's OpenGL renderer): each service presents whole frames in its
// own context, so a program shows each frame through one of them, either the
// screen's Present or this device's BeginFrame ... EndFrame, and what the
// other showed last is gone. A 2-D picture reaches a 3-D frame as a texture.
// Both place the window and switch it to full screen for their own frames.
// This device cannot start while the screen runs its software renderer
// (technology 1), which holds the window as a surface without OpenGL.
class Platform_SDL_3D : public Device3D {
public:
    // The window comes from the OS service; width x height is the windowed
    // size, placed at the centre of the desktop. Starts windowed and shows the
    // window.
    Platform_SDL_3D(Platform_SDL_OS* os, int width, int height);

    const char* GetTechnologyName() const override { return "OpenGL 2.1"; }

protected:
    std::unique_ptr<Device3DTechnology> MakeTechnology(int number, bool fullscreen, int width,
                                                       int height) override;
    void PlaceWindow(int x, int y, int width, int height) override;

private:
    Platform_SDL_3D(SDL_Window* window, int width, int height, const SDL_Rect& desktop);

    SDL_Window* window_;
};
