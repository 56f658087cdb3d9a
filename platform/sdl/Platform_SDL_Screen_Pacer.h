#pragma once

#include <SDL.h>

// Paces presentation to the display's refresh rate where the system gives no
// vertical-blank wait (the software renderer, a virtual display), so that the
// frame loop neither burns a core nor runs unevenly. Setting the hint
// SDL_RENDER_VSYNC to 0, which switches the system's own wait off, switches
// this one off too.
class Platform_SDL_Screen_Pacer {
public:
    // The refresh rate of the window's display, 60 Hz when it is unknown.
    explicit Platform_SDL_Screen_Pacer(SDL_Window* window);

    // Returns when the next frame is due: sleeps most of the way, then spins
    // the last stretch, which a sleep would overshoot. A frame that is already
    // late does not wait, and the frames after it are not hurried to catch up.
    void Wait();

    // The refresh rate the pacer keeps to, in hertz.
    int GetRefreshRate() const { return refreshRate_; }

private:
    bool enabled_;
    int refreshRate_;
    Uint64 frequency_;
    Uint64 period_;
    Uint64 due_; // when the next frame may be shown; 0 before the first
};
