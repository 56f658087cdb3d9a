#pragma once

#include <memory>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_Sound.h"
#ifndef __EMSCRIPTEN__
#include "platform/sdl/Platform_SDL_Sound_AlsaErrors.h"
#endif

class Platform_OS;
class Platform_SDL_Sound_Technology;

// The sound service on SDL. Owns SDL's audio subsystem and one output
// technology, chosen once at construction as SoundTechnologyChain says:
//   0  Platform_SDL_Sound_Device   one device mixing every stream
//   1  Platform_SDL_Sound_Queue    a device per stream, fed queued blocks
//   2  Platform_SDL_Sound_NoSound  silent streams
//   3  none: no streams are made
// What goes wrong is said in the service's own lines; the libraries under
// SDL do not add theirs.
class Platform_SDL_Sound : public Platform_Sound, public PlatformEventListener {
public:
    // The command line comes from the OS service, which may be null.
    explicit Platform_SDL_Sound(Platform_OS* os);
    ~Platform_SDL_Sound() override;

    Platform_SDL_Sound(const Platform_SDL_Sound&) = delete;
    Platform_SDL_Sound& operator=(const Platform_SDL_Sound&) = delete;

    // Null when there is no technology.
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // The technology's per-frame work.
    void OnOsYield() override;

    // The current technology's number, 3 when there is none.
    int GetTechnologyIndex() const { return technologyIndex_; }

private:
#ifndef __EMSCRIPTEN__
    // Set up before SDL's audio starts and gone after it has stopped. (A
    // page has no ALSA, and loads no library at run time.)
    Platform_SDL_Sound_AlsaErrors alsaErrors_;
#endif
    int technologyIndex_;
    std::unique_ptr<Platform_SDL_Sound_Technology> technology_;
    bool audioStarted_;
};
