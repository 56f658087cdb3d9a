#pragma once

#include <SDL.h>

// The end of the X server under a running program (the desktop session
// ends), or of the program's window (another program destroys it). Xlib's
// own answer is a report of its own and exit(), whose handlers,
// Platform::Shutdown among them, would then wait on the dead connection or
// use the dead window. Watched, the process ends at once instead: one line
// of debugger text and exit code 1, without the exit handlers.
class Platform_SDL_DisplayLoss {
public:
    static constexpr int kExitCode = 1;

    // Watches every X connection of the process; for SDL's x11 video driver.
    // Writes to a closed pipe or socket fail from then on instead of ending
    // the process with SIGPIPE.
    static void Watch();

    // Watches the X window of the program's SDL window: an X error naming it
    // means it was destroyed under the program. Other errors go to the
    // handler that was there before (SDL's, then Xlib's).
    static void WatchWindow(SDL_Window* window);
};
