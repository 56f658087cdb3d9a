#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/Ym2149.h"
#include "audio/YmSong.h"

// Plays a YM file: takes the song from memory (an -lh5- archive holding it,
// or the YM data itself), applies one frame of registers to the chip at the
// song's frame rate and makes 16-bit mono samples at 44100 Hz.
//
// Of the Atari ST's timer effects in YM5 and YM6 files, none is played: the
// registers are written without their effect bits, and a voice that starts a
// digidrum in a frame is silent for that frame, where its volume register
// holds a sample number instead of a volume.
class YmPlayer {
public:
    YmPlayer() = default;

    // Loads the song, replacing any loaded before, and starts it from frame 0.
    // False, with the reason in GetError, when the file cannot be read.
    bool Load(const uint8_t* data, size_t size);
    const std::string& GetError() const { return error; }
    bool IsLoaded() const { return loaded; }

    // Looping: after the last frame, play on from the song's loop frame;
    // otherwise the song ends there and silence follows.
    void SetLoop(bool repeat) { loop = repeat; }
    // Paused: silence, and the song does not move on.
    void SetPause(bool paused) { pause = paused; }

    int GetFrameCount() const { return loaded ? song.GetFrameCount() : 0; }
    int GetFrameRate() const { return loaded ? song.GetFrameRate() : 0; }
    // The next frame to be applied.
    int GetCurrentFrame() const { return currentFrame; }
    bool IsEndOfSong() const { return endOfSong; }

    // Moves to the frame playing at that time (the end of the song when the
    // time is beyond it); the frame applies at once.
    void Seek(int64_t milliseconds);

    // Fills count samples.
    void Compute(int16_t* output, int count);

private:
    bool ApplyNextFrame();
    void WriteFrame(const uint8_t* registers);
    void MuteDrumVoice(int voice);

    YmSong song;
    Ym2149 chip;
    std::string error;
    bool loaded = false;
    bool loop = false;
    bool pause = false;
    bool endOfSong = false;
    int currentFrame = 0;
    // Grows by the frame rate per sample; a frame is over at 44100.
    int frameProgress = 0;
    bool frameDue = true;
    // The running average of the chip's output, 16.16: the chip's levels
    // are never negative, and this is taken off them.
    int64_t average = 0;
};
