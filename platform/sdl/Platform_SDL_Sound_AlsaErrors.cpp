#include "platform/sdl/Platform_SDL_Sound_AlsaErrors.h"

#include <dlfcn.h>

namespace {

// The name SDL loads, so that both hold the one copy of the library.
const char kLibrary[] = "libasound.so.2";

void DropError(const char*, int, const char*, int, const char*, ...)
{ }

} // namespace

Platform_SDL_Sound_AlsaErrors::Platform_SDL_Sound_AlsaErrors()
    : library_(dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL))
    , setHandler_(nullptr)
{
    if (!library_)
        return;
    setHandler_ = reinterpret_cast<SetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_)
        setHandler_(DropError);
}

Platform_SDL_Sound_AlsaErrors::~Platform_SDL_Sound_AlsaErrors()
{
    // A null handler is libasound's own, which prints.
    if (setHandler_)
        setHandler_(nullptr);
    if (library_)
        dlclose(library_);
}
