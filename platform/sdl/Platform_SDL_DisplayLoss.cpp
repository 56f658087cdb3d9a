#include "platform/sdl/Platform_SDL_DisplayLoss.h"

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

} // namespace

void Platform_SDL_DisplayLoss::Watch()
{
    XSetIOErrorHandler(EndProcess);
    // A write to the dead connection would otherwise end the process with
    // SIGPIPE, silently, before Xlib saw the connection break.
    std::signal(SIGPIPE, SIG_IGN);
}
