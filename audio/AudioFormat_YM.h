#pragma once

#include <memory>

#include "audio/AudioFormat.h"

class YmPlayer;

// YM chip music, made by our YM player at 44100 Hz, mono, 16-bit. Taken are
// files whose bytes 2..6 are "-lh5-" (an LHA archive holding the song, as YM
// files are distributed) or "-lh0-" (the song stored in one, as LHA keeps
// what it cannot compress) and raw "YM3!" dumps. The song loops at its loop
// frame for as long as it is played. A file the player cannot read writes
// one line saying why and delivers nothing.
class AudioFormat_YM : public AudioFormat {
public:
    static bool Test(Asset& asset);
    static AudioFormat* Create(Asset& asset);

    ~AudioFormat_YM() override;

    int GetChannels() override { return 1; }
    int GetFrequency() override { return 44100; }
    int GetBitsPerSample() override { return 16; }
    int GetSize() override;
    int GetPosition() override;
    void SetPosition(int position) override;
    // Answers one byte less than asked once the song has ended.
    int CopySoundChunk(void* buffer, int size) override;

private:
    explicit AudioFormat_YM(std::unique_ptr<YmPlayer> loaded);
    int FramesToBytes(int frames) const;

    std::unique_ptr<YmPlayer> player;
};
