#pragma once

class Platform_Sound_SoundStream;

// One way of making sound on Windows. The sound service creates one at a
// time and moves on to the next whenever Setup answers false, having
// written why as one line of debugger text.
class Platform_Win32_Sound_Technology {
public:
    virtual ~Platform_Win32_Sound_Technology() = default;

    // Acquires the output. Resources acquired before a failure are released
    // by the destructor, which the service runs at once.
    virtual bool Setup() = 0;

    // Once per frame, from the service's OnOsYield.
    virtual void Update() = 0;

    // A new stream owned by the caller. Streams that outlive their
    // technology fall silent and stay safe to use and delete.
    virtual Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                          int bufferSize) = 0;
};
