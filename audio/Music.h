#pragma once

#include <cstdint>
#include <memory>

#include "audio/StreamRefill.h"

class Asset;
class AudioFormat;
class Platform_Sound_SoundStream;

// Plays one music file: decodes it through the AudioFormat that accepts it
// into a stream of at most Audio::kMusicStreamSize bytes (whole frames in
// each half), refilling the half that has just played while the device plays
// the other.
//
// A file that no format accepts gives an inert player: nothing plays and the
// position stays 0. So does a file whose format came without a stream, when
// there is no sound service. The Audio singleton must exist while a Music does.
class Music {
public:
    explicit Music(Asset& asset);
    ~Music();

    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Set before Play: after the end, start again from the beginning.
    void SetLoop(bool repeat) { loop = repeat; }

    // Starts from the kept position (where Pause left it, or 0). Play while
    // playing starts again from 0.
    void Play();
    // Ends playback and keeps the position.
    void Pause();
    // Ends playback and goes back to 0.
    void Stop();
    bool IsPlaying() const { return playing; }
    // Seconds into the piece of the byte being played, or the kept position
    // when not playing.
    float GetPosition();
    // The gain of the stream, 1.0 full.
    void SetVolume(float volume);
    float GetVolume();

    // Once per frame, through Audio: refills the half that has played, and
    // stops a piece that does not loop once its last byte has played.
    void Update();

    // The decoder, or null for an inert player.
    AudioFormat* GetFormat() { return format.get(); }
    // The whole piece in seconds.
    float GetLength();

    // Byte and time conversions in the decoder's PCM; 0 without one. Bytes
    // are those of whole frames.
    int SecondsToBytes(float seconds);
    float BytesToSeconds(int64_t bytes);

private:
    // Decodes size bytes into the buffer and writes them at offset.
    void Fill(int size, int offset);
    // Bytes of one sample frame and of a second of the decoder's PCM, 0
    // without one.
    int FrameBytes();
    int64_t BytesPerSecond();

    bool loop = false;
    float position = 0.0f;
    bool playing = false;
    std::unique_ptr<Platform_Sound_SoundStream> stream;
    std::unique_ptr<AudioFormat> format;
    uint8_t* buffer = nullptr; // Audio's, shared with every music player
    StreamRefill refill;
    // The decoder's position before the last fill.
    int fillFormatPosition = 0;
};
