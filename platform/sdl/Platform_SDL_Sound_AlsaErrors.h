#pragma once

// Keeps ALSA's library from writing on standard error. SDL loads libasound
// at run time to look for a device, and on a machine without a sound card
// the library prints every step of its configuration that fails ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", eight lines for each
// device asked for) before SDL says in one line why no device opened, which
// the sound service reports. This loads the same library first, at run time
// as SDL does (so the engine links nothing more, and where there is no
// libasound nothing happens), gives it an error handler that drops the
// lines, and keeps it loaded, handler and all, until it is destroyed, which
// must be after SDL's audio has stopped.
class Platform_SDL_Sound_AlsaErrors {
public:
    Platform_SDL_Sound_AlsaErrors();
    // Gives libasound back its own handler and unloads it.
    ~Platform_SDL_Sound_AlsaErrors();

    Platform_SDL_Sound_AlsaErrors(const Platform_SDL_Sound_AlsaErrors&) = delete;
    Platform_SDL_Sound_AlsaErrors& operator=(const Platform_SDL_Sound_AlsaErrors&) = delete;

private:
    using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
    using SetErrorHandler = int (*)(ErrorHandler handler);

    void* library_;
    SetErrorHandler setHandler_;
};
