#pragma once

#include "platform/Platform_Sound_SoundStream.h"

// A silent stream: it reports the format it was made with, stays at
// position 0 and full volume, and ignores everything else.
class SilentSoundStream : public Platform_Sound_SoundStream {
public:
    SilentSoundStream(int channels, int frequency, int bitsPerSample, int bufferSize)
        : channels_(channels)
        , frequency_(frequency)
        , bits_(bitsPerSample)
        , bufferSize_(bufferSize)
    { }

    int GetChannels() override { return channels_; }
    int GetFrequency() override { return frequency_; }
    int GetBitsPerSample() override { return bits_; }
    int GetBufferSize() override { return bufferSize_; }
    void Play() override { }
    void Stop() override { }
    int GetPosition() override { return 0; }
    void SetPosition(int) override { }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override { }
    void ClearData(int, int) override { }
    void WriteData(int, const void*, int) override { }

private:
    int channels_;
    int frequency_;
    int bits_;
    int bufferSize_;
};
