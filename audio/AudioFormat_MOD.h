#pragma once

#include "audio/AudioFormat.h"

struct _ModPlugFile;

// Tracker modules (MOD, S3M, XM, IT and every other kind libmodplug
// recognises), rendered by libmodplug at 44100 Hz, stereo, 16-bit. Taken is
// any file that libmodplug loads.
class AudioFormat_MOD : public AudioFormat {
public:
    static bool Test(Asset& asset);
    static AudioFormat* Create(Asset& asset);

    ~AudioFormat_MOD() override;

    int GetChannels() override { return 2; }
    int GetFrequency() override { return 44100; }
    int GetBitsPerSample() override { return 16; }
    int GetSize() override;
    int GetPosition() override { return position; }
    void SetPosition(int position) override;
    int CopySoundChunk(void* buffer, int size) override;

private:
    // The asset's bytes loaded by libmodplug, its output set to the format
    // this decoder reports; null when libmodplug does not take them.
    static _ModPlugFile* Load(Asset& asset);

    explicit AudioFormat_MOD(_ModPlugFile* loaded)
        : module(loaded)
    { }

    _ModPlugFile* module;
    // Bytes rendered since the start or the last SetPosition.
    int position = 0;
};
