#pragma once

#include <windows.h>

#include <memory>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_Sound.h"

class Platform_OS;
class Platform_Win32_Sound_Technology;

// The sound service on Windows: one output technology, chosen once at
// construction as SoundTechnologyChain says:
//   0  Platform_Win32_Sound_DSound   DirectSound, loaded at run time
//   1  Platform_Win32_Sound_WMM      waveOut, fed blocks each frame
//   2  Platform_Win32_Sound_NoSound  silent streams
//   3  none: no streams are made
class Platform_Win32_Sound : public Platform_Sound, public PlatformEventListener {
public:
    // The command line comes from the OS service, which may be null;
    // DirectSound cooperates with the window, the OS service's
    // GetWindowHandle(), or the desktop's when none is given.
    Platform_Win32_Sound(Platform_OS* os, HWND window);
    ~Platform_Win32_Sound() override;

    Platform_Win32_Sound(const Platform_Win32_Sound&) = delete;
    Platform_Win32_Sound& operator=(const Platform_Win32_Sound&) = delete;

    // Null when there is no technology.
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;

    // The technology's per-frame work.
    void OnOsYield() override;

    // The current technology's number, 3 when there is none.
    int GetTechnologyIndex() const { return technology_; }

private:
    HWND window_;
    int technology_;
    std::unique_ptr<Platform_Win32_Sound_Technology> technologyObject_;
};
