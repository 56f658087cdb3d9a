#pragma once

#include "core/Array.h"
#include "platform/win32/Platform_Win32_Sound_Technology.h"

class Platform_Win32_Sound_SoundStream_WMM;

// Technology 1: waveOut of the Windows multimedia library. Each stream
// opens the wave mapper and hands it blocks of its ring, a few in flight and
// one more per frame. Always sets up; a stream whose device cannot be
// opened says so and stays silent.
class Platform_Win32_Sound_WMM : public Platform_Win32_Sound_Technology {
public:
    Platform_Win32_Sound_WMM() = default;
    // The streams still alive close their devices and stay safe to use.
    ~Platform_Win32_Sound_WMM() override;

    Platform_Win32_Sound_WMM(const Platform_Win32_Sound_WMM&) = delete;
    Platform_Win32_Sound_WMM& operator=(const Platform_Win32_Sound_WMM&) = delete;

    bool Setup() override { return true; }
    // Each stream's Update, in list order.
    void Update() override;
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // A deleted stream leaves the list; the last one takes its place.
    void Remove(Platform_Win32_Sound_SoundStream_WMM* stream);

private:
    Array<Platform_Win32_Sound_SoundStream_WMM*> streams_{64};
};
