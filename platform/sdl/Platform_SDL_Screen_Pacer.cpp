#include "platform/sdl/Platform_SDL_Screen_Pacer.h"

namespace {
constexpr int kDefaultRefreshRate = 60;
// Sleeps end late by up to about a millisecond; the rest is spun.
constexpr Uint64 kSpinMilliseconds = 2;
} // namespace

Platform_SDL_Screen_Pacer::Platform_SDL_Screen_Pacer(SDL_Window* window)
    : enabled_(SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) == SDL_TRUE)
    , refreshRate_(kDefaultRefreshRate)
    , frequency_(SDL_GetPerformanceFrequency())
    , period_(0)
    , due_(0)
{
    SDL_DisplayMode mode;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    period_ = frequency_ / static_cast<Uint64>(refreshRate_);
}

void Platform_SDL_Screen_Pacer::Wait()
{
    if (!enabled_)
        return;
    Uint64 now = SDL_GetPerformanceCounter();
    if (due_ != 0 && now < due_) {
        Uint64 spin = frequency_ * kSpinMilliseconds / 1000;
        if (due_ - now > spin)
            SDL_Delay(static_cast<Uint32>((due_ - now - spin) * 1000 / frequency_));
        while (SDL_GetPerformanceCounter() < due_) {
        }
        now = due_;
    }
    due_ = now + period_;
}
