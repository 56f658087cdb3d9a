#pragma once

#include "platform/win32/Platform_Win32_Sound_Technology.h"

// Technology 2: silence. Always sets up; its streams play nothing.
class Platform_Win32_Sound_NoSound : public Platform_Win32_Sound_Technology {
public:
    bool Setup() override { return true; }
    void Update() override { }
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                  int bufferSize) override;
};
