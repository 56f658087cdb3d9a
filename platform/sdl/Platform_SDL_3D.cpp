#include "platform/sdl/Platform_SDL_3D.h"

#include <new>

#include "platform/sdl/Platform_SDL_3D_OpenGL.h"
#include "platform/sdl/Platform_SDL_OS.h"

namespace {

SDL_Window* WindowOf(Platform_SDL_OS* os)
{
    return os ? os->GetWindow() : nullptr;
}

// The window's display; empty when SDL cannot tell.
SDL_Rect DesktopOf(SDL_Window* window)
{
    SDL_Rect bounds = {0, 0, 0, 0};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        bounds = {0, 0, 0, 0};
    return bounds;
}

} // namespace

Platform_SDL_3D::Platform_SDL_3D(Platform_SDL_OS* os, int width, int height)
    : Platform_SDL_3D(WindowOf(os), width, height, DesktopOf(WindowOf(os)))
{ }

Platform_SDL_3D::Platform_SDL_3D(SDL_Window* window, int width, int height, const SDL_Rect& desktop)
    : Device3D(width, height, desktop.x, desktop.y, desktop.w, desktop.h)
    , window_(window)
{
    Start();
}

std::unique_ptr<Device3DTechnology> Platform_SDL_3D::MakeTechnology(int number, bool fullscreen, int, int)
{
    if (number != 0)
        return nullptr;
    return std::unique_ptr<Device3DTechnology>(new (std::nothrow)
                                                   Platform_SDL_3D_OpenGL(window_, fullscreen));
}

void Platform_SDL_3D::PlaceWindow(int x, int y, int width, int height)
{
    if (!window_)
        return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
}
