#pragma once

#include <cstdint>

#include "audio/Audio.h"
#include "audio/SoundSource.h"
#include "audio/StreamRefill.h"

class Platform_Sound_SoundStream;

// Plays a sound effect from memory, once or looping, through a stream that
// Audio lends it while it plays (at most Audio::kSoundStreamSize bytes, whole
// frames in each half, refilled half by half as music is). Many sounds may play at once, the same source
// included. The Audio singleton must exist while a Sound plays.
class Sound {
public:
    explicit Sound(const SoundSource& source);
    // Stops, which returns the stream.
    ~Sound();

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Set before Play: after the end, start again from the beginning.
    void SetLoop(bool repeat) { loop = repeat; }
    // Starts from the beginning, also when already playing. Nothing plays
    // without a sound service.
    void Play();
    // Ends playback and returns the stream.
    void Stop();
    bool IsPlaying() const { return stream != nullptr; }
    // The gain, 1.0 full; kept for the next Play too.
    void SetVolume(float gain);

    // Once per frame, through Audio: refills the half that has played, and
    // stops once the last byte of a sound that does not loop has played.
    void Update();

    // By Audio when it goes while the sound plays: the stream is no more.
    void LoseStream() { stream = nullptr; }

private:
    // Copies size bytes from the source into the stream at offset, a half at
    // a time, wrapping to the start when looping, else ending with silence.
    void Fill(int size, int offset);
    // Bytes of one sample frame of the source.
    int FrameBytes() const;

    SoundSource source;
    bool loop = false;
    float volume = 1.0f;
    Platform_Sound_SoundStream* stream = nullptr; // lent by Audio
    uint8_t chunk[Audio::kSoundHalfSize];
    StreamRefill refill;
    int readPosition = 0;
};
