#pragma once

#include <SDL.h>

#include "platform/Platform_Sound_SoundStream.h"
#include "platform/SoundBlockFeed.h"

class Platform_SDL_Sound_Queue;

// A stream of the queueing technology (1), after the waveOut model: its own
// SDL audio device, fed blocks of the ring with SDL_QueueAudio as
// SoundBlockFeed says. Play hands over the first blocks; each Update hands
// over one more while fewer than the most are in flight, and starts again
// from the read position once the device has run dry. The position is the
// read position: what has been handed to the device, ahead of what is heard.
class Platform_SDL_Sound_SoundStream_Queue : public Platform_Sound_SoundStream {
public:
    Platform_SDL_Sound_SoundStream_Queue(Platform_SDL_Sound_Queue* technology, int channels, int frequency,
                                         int bitsPerSample, int bufferSize);
    ~Platform_SDL_Sound_SoundStream_Queue() override;

    Platform_SDL_Sound_SoundStream_Queue(const Platform_SDL_Sound_SoundStream_Queue&) = delete;
    Platform_SDL_Sound_SoundStream_Queue& operator=(const Platform_SDL_Sound_SoundStream_Queue&) = delete;

    int GetChannels() override { return channels_; }
    int GetFrequency() override { return frequency_; }
    int GetBitsPerSample() override { return bits_; }
    int GetBufferSize() override { return bufferSize_; }
    void Play() override;
    // Hands over nothing more; what is queued plays out.
    void Stop() override;
    int GetPosition() override { return feed_.GetReadPosition(); }
    void SetPosition(int offset) override;
    // No volume control: always full.
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override { }
    // Silences the whole ring, whatever the range.
    void ClearData(int offset, int size) override;
    void WriteData(int offset, const void* data, int size) override;

    // Once per frame, through the technology.
    void Update();

    // The technology is going: the device closes and nothing more is queued.
    void Orphan();

private:
    void SubmitBlock();
    void CloseDevice();

    Platform_SDL_Sound_Queue* technology_;
    SoundBlockFeed feed_;
    SDL_AudioDeviceID device_ = 0;
    bool playing_ = false;
    int channels_;
    int frequency_;
    int bits_;
    int bufferSize_;
};
