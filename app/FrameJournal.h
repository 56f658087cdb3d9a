#pragma once

#include <cstdint>
#include <string>

#include "app/InputRecorder.h"
#include "app/InputReplay.h"

class FrameTime;
class InputManager;

// Records a run's input to a file or plays a recorded run back, as the
// command line asks:
//   -record FILE  writes the random seed and every frame's input to FILE;
//   -replay FILE  plays FILE's frames instead of the keyboard and mouse, with
//                 its seed, until they run out; then the devices take over;
//   -fast         with -replay, runs the replayed frames unpaced: only a
//                 frame after each tenth of a second of running is shown
//                 (and the system's messages read then), so the loop hardly
//                 ever waits for the display or sleeps.
// While recording or replaying every frame steps by exactly 1/60 s, so that
// a recorded run plays back the same way on any machine at any speed.
// Both options together replay a run and record it again, with whatever the
// player adds after the replayed frames.
class FrameJournal {
public:
    // Reads the options; loads the replay and starts the recording, each
    // reported by one line of debugger text when it fails, after which the
    // program runs as without the option. Needs the InputManager.
    explicit FrameJournal(const char* commandLine);

    FrameJournal(const FrameJournal&) = delete;
    FrameJournal& operator=(const FrameJournal&) = delete;

    // The seed of the run's random numbers: the replay's, else one from the clock.
    uint32_t GetSeed() const { return seed; }

    // This frame's time step: 1/60 s while recording or replaying, else the
    // frame timer's.
    float TimeStep(FrameTime& frameTime);

    // Right after the InputManager's update: replaces what it read with the
    // replayed frame (a real press of Escape still comes through, so a
    // replay can be ended), then records the frame.
    void ApplyInput(InputManager& input);

    // Whether this frame is to be shown on the screen.
    bool ShouldPresent();

    bool IsReplaying() const { return replaying; }

private:
    void ReadOptions(const char* commandLine);
    static uint32_t SeedFromClock();

    std::string recordPath;
    std::string replayPath;
    bool fast = false;
    bool replaying = false;
    bool escapeWasDown = false;
    float runningSince = -1; // start of the frames not shown; -1 after one is

    uint32_t seed = 0;
    InputReplay replay;
    InputRecorder recorder;
};
