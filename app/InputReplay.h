#pragma once

#include <cstdint>
#include <vector>

#include "app/InputFrame.h"

class Asset;

// Plays a recording (see InputRecording) back, one frame at a time.
class InputReplay {
public:
    // Recordings longer than this (about 19 hours at 60 frames a second)
    // are refused rather than read into memory.
    static constexpr uint32_t kMaxFrames = 1u << 22;

    // Reads and checks the whole recording. A file that cannot be read, is
    // no recording, is cut short, has bytes beyond its frames or a damaged
    // frame is refused with one line of debugger text naming the file and
    // why; the replay then has no frames.
    bool Load(const char* path);
    bool Load(Asset& asset, const char* name);

    uint32_t GetSeed() const { return seed; }
    uint32_t GetFrameCount() const { return frameCount; }
    bool IsFinished() const { return next >= frameCount; }
    // The input the recording started from, before its first frame.
    InputFrame GetFrameBefore() const;

    // The input before the next frame and that frame's input; false, with
    // nothing set, once every frame has been played.
    bool Next(InputFrame& previous, InputFrame& current);

private:
    bool Refuse(const char* name, const char* reason);

    uint32_t seed = 0;
    uint32_t frameCount = 0;
    uint32_t next = 0;
    // The input before the first frame, then every frame, as stored.
    std::vector<uint8_t> frames;
};
