#pragma once

#include "platform/sdl/Platform_SDL_Sound_Technology.h"

// Technology 2: silence. Always sets up; its streams play nothing.
class Platform_SDL_Sound_NoSound : public Platform_SDL_Sound_Technology {
public:
    bool Setup() override { return true; }
    void Update() override { }
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;
};
