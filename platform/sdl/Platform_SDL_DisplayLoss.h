#pragma once

// The end of the X server under a running program (the desktop session
// ends). Xlib's own answer is exit(), whose handlers, Platform::Shutdown
// among them, would then wait on the dead connection for ever. Watched, the
// process ends at once instead: one line of debugger text and exit code 1,
// without the exit handlers.
class Platform_SDL_DisplayLoss {
public:
    static constexpr int kExitCode = 1;

    // Watches every X connection of the process; for SDL's x11 video driver.
    // Writes to a closed pipe or socket fail from then on instead of ending
    // the process with SIGPIPE.
    static void Watch();
};
