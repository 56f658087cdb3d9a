#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/AudioRecording.h"

// Makes SDL play into a file: the disk audio driver writes what the device
// plays, raw and at the pace of real time, to the file named here. Set before
// the sound service starts; the file is complete once the service is gone.
class DiskAudio : public AudioRecording {
public:
    explicit DiskAudio(std::string file)
        : AudioRecording(std::move(file))
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", GetPath().c_str(), 1);
    }
};
