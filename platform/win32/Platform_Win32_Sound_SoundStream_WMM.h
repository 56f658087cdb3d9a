#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <memory>

#include "platform/Platform_Sound_SoundStream.h"
#include "platform/SoundBlockFeed.h"

class Platform_Win32_Sound_WMM;

// A stream of waveOut (technology 1): its ring, and the wave mapper fed
// blocks of it through 8 wave headers, each over a block of its own, as
// SoundBlockFeed says. Play hands over the first blocks; each Update hands
// over one more while fewer than the most are in flight, and starts again
// from the read position once the device has played them all. The position
// is the read position: what has been handed to the device, ahead of what
// is heard. There is no volume control.
//
// The device's callback runs on a thread of the multimedia system and only
// counts the blocks done, under the stream's lock.
class Platform_Win32_Sound_SoundStream_WMM : public Platform_Sound_SoundStream {
public:
    static constexpr int kHeaders = 8;

    Platform_Win32_Sound_SoundStream_WMM(Platform_Win32_Sound_WMM* technology, int channels, int frequency,
                                         int bitsPerSample, int bufferSize);
    // Stops, closes the device and leaves the technology's list.
    ~Platform_Win32_Sound_SoundStream_WMM() override;

    Platform_Win32_Sound_SoundStream_WMM(const Platform_Win32_Sound_SoundStream_WMM&) = delete;
    Platform_Win32_Sound_SoundStream_WMM& operator=(const Platform_Win32_Sound_SoundStream_WMM&) = delete;

    int GetChannels() override { return channels_; }
    int GetFrequency() override { return frequency_; }
    int GetBitsPerSample() override { return bits_; }
    int GetBufferSize() override { return bufferSize_; }
    void Play() override;
    // Hands over nothing more and waits until the blocks in flight have
    // played out; the device is not reset.
    void Stop() override;
    int GetPosition() override { return feed_.GetReadPosition(); }
    void SetPosition(int offset) override { feed_.SetReadPosition(offset); }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override { }
    // Silences the whole ring, whatever the range.
    void ClearData(int offset, int size) override;
    void WriteData(int offset, const void* data, int size) override;

    // Once per frame, through the technology.
    void Update();

    // The technology is going: the device closes and nothing more is handed over.
    void Orphan();

    // Blocks handed over and not yet played.
    int GetBlocksInFlight();

private:
    static void CALLBACK DeviceCallback(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR,
                                        DWORD_PTR);

    // Fills the next header's block from the ring and writes it to the device.
    void HandOverBlock();
    void CloseDevice();

    Platform_Win32_Sound_WMM* technology_;
    SoundBlockFeed feed_;
    HWAVEOUT device_ = nullptr;
    WAVEHDR headers_[kHeaders] = {};
    // Whether each header went to the device and has not been unprepared.
    bool written_[kHeaders] = {};
    // Blocks the device has played (written by its callback, under lock_)
    // and blocks handed over since Play; their difference is in flight.
    int completed_ = 0;
    int submitted_ = 0;
    std::unique_ptr<uint8_t[]> blocks_;
    bool playing_ = false;
    CRITICAL_SECTION lock_;
    int channels_;
    int frequency_;
    int bits_;
    int bufferSize_;
};
