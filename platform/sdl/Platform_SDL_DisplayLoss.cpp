#include "platform/sdl/Platform_SDL_DisplayLoss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>

#include "core/Diagnostics.h"

namespace {

// Xlib calls this once a connection is broken; it must not return.
int EndProcess(Display* display)
{
    DebugText("The display %s was lost: the connection to its X server broke\n", DisplayString(display));
    _exit(Platform_SDL_DisplayLoss::kExitCode);
}

XErrorHandler previousErrorHandler = nullptr;
SDL_Window* watchedWindow = nullptr;

// The X window under the SDL window now: SDL makes a new one when a
// renderer needs other visuals. Answered from SDL's own records, so it is
// safe inside an error handler, which must send no request.
Window XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// Any request on a destroyed window fails, whatever it was (BadWindow,
// BadDrawable from a shared-memory put): the window's id tells.
int EndIfWindowLost(Display* display, XErrorEvent* error)
{
    const Window window = XWindowOf(watchedWindow);
    if (window != 0 && error->resourceid == window) {
        DebugText("The window was destroyed by another program: the game ends\n");
        _exit(Platform_SDL_DisplayLoss::kExitCode);
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

} // namespace

void Platform_SDL_DisplayLoss::Watch()
{
    XSetIOErrorHandler(EndProcess);
    // A write to the dead connection would otherwise end the process with
    // SIGPIPE, silently, before Xlib saw the connection break.
    std::signal(SIGPIPE, SIG_IGN);
}

void Platform_SDL_DisplayLoss::WatchWindow(SDL_Window* window)
{
    if (XWindowOf(window) == 0)
        return;
    watchedWindow = window;
    if (!previousErrorHandler)
        previousErrorHandler = XSetErrorHandler(EndIfWindowLost);
}
