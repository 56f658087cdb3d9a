#pragma once

#include "platform/Platform_Sound_SoundStream.h"

struct IDirectSound;
struct IDirectSoundBuffer;
class Platform_Win32_Sound_DSound;

// A stream of DirectSound (technology 0): a secondary buffer of the stream's
// size and PCM format, with frequency, pan and volume control, heard
// whatever window has the focus, that DirectSound plays in a loop. A buffer
// that could not be made ("Couldn't create sound buffer") leaves a stream
// that does nothing.
class Platform_Win32_Sound_SoundStream_DSound : public Platform_Sound_SoundStream {
public:
    Platform_Win32_Sound_SoundStream_DSound(Platform_Win32_Sound_DSound* technology, IDirectSound* device,
                                            int channels, int frequency, int bitsPerSample, int bufferSize);
    ~Platform_Win32_Sound_SoundStream_DSound() override;

    Platform_Win32_Sound_SoundStream_DSound(const Platform_Win32_Sound_SoundStream_DSound&) = delete;
    Platform_Win32_Sound_SoundStream_DSound& operator=(const Platform_Win32_Sound_SoundStream_DSound&) =
        delete;

    int GetChannels() override { return channels_; }
    int GetFrequency() override { return frequency_; }
    int GetBitsPerSample() override { return bits_; }
    int GetBufferSize() override { return bufferSize_; }
    void Play() override;
    void Stop() override;
    // The play cursor.
    int GetPosition() override;
    void SetPosition(int offset) override;
    float GetVolume() override { return volume_; }
    void SetVolume(float volume) override;
    // A range that runs past the end says "Sound buffer out of range" and
    // goes on round to the start, as the buffer's lock does.
    void ClearData(int offset, int size) override;
    void WriteData(int offset, const void* data, int size) override;

    // The buffer's volume for a gain: hundredths of a decibel, 2000 times
    // its logarithm truncated toward zero, or silence (-10000) below 0.0001.
    static long ToBufferVolume(float volume);

    // The technology is going: the buffer goes with it, the stream stays
    // and does nothing.
    void Orphan();

private:
    // Locks the range, restoring a lost buffer once, fills it (zeros when
    // data is null) and unlocks it.
    void Fill(int offset, const void* data, int size);

    Platform_Win32_Sound_DSound* technology_;
    IDirectSoundBuffer* buffer_ = nullptr;
    int channels_;
    int frequency_;
    int bits_;
    int bufferSize_;
    float volume_ = 1.0f;
};
