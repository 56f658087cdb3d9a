#include "platform/web/Platform_Web_Page.h"

#include <emscripten.h>

namespace {

EM_ASYNC_JS(void, AwaitNextAnimationFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });

// Browsers without the activation record (before 2021) answer yes: the audio
// device opens at once, and Emscripten resumes its audio at the first key
// press or click.
EM_JS(int, PageHasUserActivation, (),
      { return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0; });

} // namespace

void Platform_Web_Page::AwaitAnimationFrame()
{
    AwaitNextAnimationFrame();
}

bool Platform_Web_Page::HasUserActivation()
{
    return PageHasUserActivation() != 0;
}

void Platform_Web_Page::Exit(int code)
{
    emscripten_force_exit(code);
}
