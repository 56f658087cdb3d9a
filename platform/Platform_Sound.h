#pragma once

class Platform_Sound_SoundStream;

// Sound output: makes the looping PCM rings that everything audible plays
// through. The device plays every playing stream at once; the engine does
// not mix.
class Platform_Sound {
public:
    virtual ~Platform_Sound() = default;

    // A new stream of bufferSize bytes of interleaved PCM (signed 16-bit or
    // unsigned 8-bit), owned by the caller, stopped and silent at position 0.
    // Null when the service has no way of making sound at all.
    virtual Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bitsPerSample,
                                                          int bufferSize) = 0;
};
