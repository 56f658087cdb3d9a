#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/Asset.h"
#include "audio/AudioFormat.h"
#include "tests/support/PcmPattern.h"

// A music decoder for tests, registered beside the real ones: a file
// "PATTERN <frames> <channels>" decodes to that many frames of PcmPattern at
// 44100 Hz, 16-bit, so that what a device plays shows which byte of the piece
// it came from; "PATTERN <frames> <channels> <level>" holds every sample at
// that level instead. The decoder notes every read, seek and its end in the shared log.
class PatternFormat : public AudioFormat {
public:
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

    static void Register() { AudioFormat::Register(Test, Create); }

    static bool Test(Asset& asset)
    {
        uint8_t head[7];
        return ReadHead(asset, head, 7) && std::memcmp(head, "PATTERN", 7) == 0;
    }

    static AudioFormat* Create(Asset& asset)
    {
        char text[64] = {};
        if (asset.Open()) {
            asset.Read(text, int(sizeof(text)) - 1);
            asset.Close();
        }
        int frames = 0;
        int channels = 0;
        int level = 0;
        std::sscanf(text, "PATTERN %d %d %d", &frames, &channels, &level);
        return new PatternFormat(frames, channels, int16_t(level));
    }

    static std::string File(int frames, int channels, int level = 0)
    {
        return "PATTERN " + std::to_string(frames) + " " + std::to_string(channels) + " " +
            std::to_string(level);
    }

    ~PatternFormat() override { Log().push_back("close " + std::to_string(frames)); }

    int GetChannels() override { return channels; }
    int GetFrequency() override { return 44100; }
    int GetBitsPerSample() override { return 16; }
    int GetSize() override { return frames * channels * 2; }
    int GetPosition() override { return position; }
    // To the start of the frame holding that byte, as a real decoder seeks.
    void SetPosition(int bytes) override
    {
        Log().push_back("seek " + std::to_string(bytes));
        const int frameBytes = 2 * channels;
        position = bytes < 0 || frameBytes == 0 ? 0
            : bytes > GetSize()                 ? GetSize()
                                                : bytes / frameBytes * frameBytes;
    }
    int CopySoundChunk(void* buffer, int size) override
    {
        const int count = size < GetSize() - position ? size : GetSize() - position;
        uint8_t* out = static_cast<uint8_t*>(buffer);
        for (int i = 0; i < count; ++i) {
            const int byte = position + i;
            const uint16_t sample =
                uint16_t(level != 0 ? level : PcmPattern(byte / 2 / channels, byte / 2 % channels));
            out[i] = uint8_t(byte % 2 ? sample >> 8 : sample);
        }
        position += count;
        Log().push_back("read " + std::to_string(size) + " got " + std::to_string(count));
        return count;
    }

private:
    PatternFormat(int frameCount, int channelCount, int16_t sampleLevel)
        : frames(frameCount)
        , channels(channelCount)
        , level(sampleLevel)
    { }

    int frames;
    int channels;
    int16_t level;
    int position = 0;
};
