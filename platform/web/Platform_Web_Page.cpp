#include "platform/web/Platform_Web_Page.h"

#include <emscripten.h>

namespace {

EM_ASYNC_JS(void, AwaitNextAnimationFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });

} // namespace

void Platform_Web_Page::AwaitAnimationFrame()
{
    AwaitNextAnimationFrame();
}

void Platform_Web_Page::Exit(int code)
{
    emscripten_force_exit(code);
}
