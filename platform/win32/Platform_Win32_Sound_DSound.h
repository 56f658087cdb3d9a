#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/Platform_Win32_Sound_Technology.h"

struct IDirectSound;
class Platform_Win32_Sound_SoundStream_DSound;

// Technology 0: DirectSound, from "dsound.dll" loaded at run time. Each
// stream is a secondary buffer that DirectSound mixes and plays in a loop on
// its own: there is no per-frame work.
class Platform_Win32_Sound_DSound : public Platform_Win32_Sound_Technology {
public:
    explicit Platform_Win32_Sound_DSound(HWND window);
    // Releases the device and unloads the library when it was loaded; the
    // streams still alive lose their buffers first.
    ~Platform_Win32_Sound_DSound() override;

    Platform_Win32_Sound_DSound(const Platform_Win32_Sound_DSound&) = delete;
    Platform_Win32_Sound_DSound& operator=(const Platform_Win32_Sound_DSound&) = delete;

    // Loads the library, creates the default device and cooperates with the
    // window at the normal level.
    bool Setup() override;
    void Update() override { }
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // A deleted stream leaves the list of those to orphan.
    void Remove(Platform_Win32_Sound_SoundStream_DSound* stream);

private:
    HWND window_;
    HMODULE library_ = nullptr;
    IDirectSound* device_ = nullptr;
    // The streams alive, whose buffers must go before the device and the
    // library they come from.
    std::vector<Platform_Win32_Sound_SoundStream_DSound*> streams_;
};
