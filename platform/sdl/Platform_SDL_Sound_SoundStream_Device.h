#pragma once

#include <cstdint>

#include "platform/Platform_Sound_SoundStream.h"
#include "platform/SoundRing.h"

class Platform_SDL_Sound_Device;

// A stream of the mixing device (technology 0): a ring in the stream's own
// format and a play cursor that the device's callback advances. The cursor
// counts frames with a 32-bit fraction, so a stream at another rate than the
// device's is stepped through at its own pace and interpolated linearly;
// at the device's rate it is copied exactly.
//
// The formats a DirectSound buffer takes are accepted: 8-bit unsigned or
// 16-bit signed samples, 1 to 8 channels (channel 0 plays left, channel 1
// right; mono plays on both), 100 to 200000 Hz. Any other request writes
// "Couldn't create sound buffer" and leaves a stream that does nothing.
class Platform_SDL_Sound_SoundStream_Device : public Platform_Sound_SoundStream {
public:
    Platform_SDL_Sound_SoundStream_Device(Platform_SDL_Sound_Device* technology, int channels, int frequency,
                                          int bitsPerSample, int bufferSize);
    ~Platform_SDL_Sound_SoundStream_Device() override;

    Platform_SDL_Sound_SoundStream_Device(const Platform_SDL_Sound_SoundStream_Device&) = delete;
    Platform_SDL_Sound_SoundStream_Device& operator=(const Platform_SDL_Sound_SoundStream_Device&) = delete;

    int GetChannels() override { return channels_; }
    int GetFrequency() override { return frequency_; }
    int GetBitsPerSample() override { return bits_; }
    int GetBufferSize() override { return bufferSize_; }
    void Play() override;
    void Stop() override;
    int GetPosition() override;
    void SetPosition(int offset) override;
    // The gain is linear, as DirectSound's hundredths of a decibel are;
    // below 0.0001 is silence and above 1.0 plays as 1.0.
    float GetVolume() override { return volume_; }
    void SetVolume(float volume) override;
    void ClearData(int offset, int size) override;
    void WriteData(int offset, const void* data, int size) override;

    // On the audio thread, with the device locked: adds frames of the ring
    // at the cursor to the stereo accumulators and moves the cursor on.
    void MixInto(int32_t* mix, int frames);

    // The technology is going: the stream keeps its data but plays no more.
    void Orphan() { technology_ = nullptr; }

private:
    void Lock();
    void Unlock();
    // Frame number frame of the ring as left and right 16-bit values.
    void ReadFrame(int frame, int32_t& left, int32_t& right) const;

    Platform_SDL_Sound_Device* technology_;
    SoundRing ring_;
    int channels_;
    int frequency_;
    int bits_;
    int bufferSize_;
    int frameBytes_ = 0;
    int frameCount_ = 0;
    float volume_ = 1.0f;
    // The volume as a 16.16 multiplier: 65536 passes samples unchanged.
    int32_t gain_ = 65536;
    bool playing_ = false;
    // The play cursor: frames in the high 32 bits, a fraction in the low.
    uint64_t cursor_ = 0;
    // Cursor advance per device frame: the stream's rate over the device's.
    uint64_t step_ = 0;
};
