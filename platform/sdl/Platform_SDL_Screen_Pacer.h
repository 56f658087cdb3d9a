#pragma once

#include <SDL.h>

#include "platform/ScreenPacer.h"

// The screen pacer on SDL's counter and sleep, at the refresh rate of the
// window's display (60 Hz when it is unknown). Setting the hint
// SDL_RENDER_VSYNC to 0, which switches the system's own wait off, switches
// this one off too.
class Platform_SDL_Screen_Pacer {
public:
    explicit Platform_SDL_Screen_Pacer(SDL_Window* window);

    // See ScreenPacer::Wait.
    void Wait() { pacer_.Wait(); }

private:
    ScreenPacer pacer_;
};
