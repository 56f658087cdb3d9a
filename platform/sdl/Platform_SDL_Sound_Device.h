#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/Platform_SDL_Sound_Technology.h"

class Platform_SDL_Sound_SoundStream_Device;

// Technology 0: one SDL audio device whose callback mixes every playing
// stream, as a system mixer does for DirectSound buffers. Each stream keeps
// its own format; the callback converts it to the device's (rate, channels,
// bits), applies the stream's volume, sums with saturation and advances the
// stream's play cursor. The device is opened at 44100 Hz, stereo, signed
// 16-bit; SDL converts further if the hardware wants something else.
class Platform_SDL_Sound_Device : public Platform_SDL_Sound_Technology {
public:
    static constexpr int kOutputFrequency = 44100;
    static constexpr int kOutputChannels = 2;

    Platform_SDL_Sound_Device() = default;
    ~Platform_SDL_Sound_Device() override;

    Platform_SDL_Sound_Device(const Platform_SDL_Sound_Device&) = delete;
    Platform_SDL_Sound_Device& operator=(const Platform_SDL_Sound_Device&) = delete;

    bool Setup() override;
    void Update() override;
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // Streams join and leave the mix; both take the device's lock.
    void Attach(Platform_SDL_Sound_SoundStream_Device* stream);
    void Detach(Platform_SDL_Sound_SoundStream_Device* stream);

    // Keeps the callback out while a stream's state changes.
    void Lock();
    void Unlock();

private:
    bool Open();
    static void SDLCALL Callback(void* technology, Uint8* output, int length);
    void Mix(int16_t* output, int frames);

    SDL_AudioDeviceID device_ = 0;
    std::vector<Platform_SDL_Sound_SoundStream_Device*> streams_;
    // One accumulator per output sample of a callback, sized as the device opens.
    std::vector<int32_t> mix_;
#ifdef __EMSCRIPTEN__
    // In a page, the device waits for the person's first key press or click.
    bool waitingForPage_ = false;
#endif
};
