#include "platform/sdl/Platform_SDL_Screen_Pacer.h"

namespace {

int DisplayRefreshRate(SDL_Window* window)
{
    SDL_DisplayMode mode;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

} // namespace

Platform_SDL_Screen_Pacer::Platform_SDL_Screen_Pacer(SDL_Window* window)
    : pacer_(SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) == SDL_TRUE, DisplayRefreshRate(window),
             SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter, SDL_Delay)
{ }
