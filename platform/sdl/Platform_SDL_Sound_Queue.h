#pragma once

#include <vector>

#include "platform/sdl/Platform_SDL_Sound_Technology.h"

class Platform_SDL_Sound_SoundStream_Queue;

// Technology 1, the waveOut model: each stream opens its own SDL audio device
// without a callback and queues blocks of its ring to it, a few in flight and
// one more per frame. Set up when SDL's audio subsystem runs and a device
// opens (none does without a sound card, or when the only one is taken); a
// stream whose device cannot be opened says so and stays silent.
class Platform_SDL_Sound_Queue : public Platform_SDL_Sound_Technology {
public:
    Platform_SDL_Sound_Queue() = default;
    ~Platform_SDL_Sound_Queue() override;

    Platform_SDL_Sound_Queue(const Platform_SDL_Sound_Queue&) = delete;
    Platform_SDL_Sound_Queue& operator=(const Platform_SDL_Sound_Queue&) = delete;

    bool Setup() override;
    // Each stream's Update, in the order they were made.
    void Update() override;
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // A deleted stream leaves the list; the last one takes its place.
    void Remove(Platform_SDL_Sound_SoundStream_Queue* stream);

private:
    std::vector<Platform_SDL_Sound_SoundStream_Queue*> streams_;
};
