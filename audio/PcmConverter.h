#pragma once

#include <cstdint>

// Converts a run of interleaved signed 16-bit little-endian PCM from one
// layout (channels, rate) to another as it streams by. Channels are mixed by
// where they sound, in Vorbis' order for up to 8 channels (left, centre,
// right, the rear pairs, the low-frequency channel): an output channel takes
// the mean of the input channels on its side, or of the nearest side there
// is (a mono input plays on every side; more than 8 channels all count as
// centre). An output without a centre channel hears the input's centre on
// both sides: 5.1 mixed to stereo keeps its voice. The rate is changed by linear interpolation between neighbouring
// input frames; the run's last frame is held to its end.
class PcmConverter {
public:
    // Starts a run at its output frame outputFrame; answers the input frame
    // the run must be given first. Rates and channel counts are positive.
    int64_t Start(int inputChannels, int inputRate, int outputChannels, int outputRate, int64_t outputFrame);

    // Writes up to outputFrames frames, converted from the input frames given
    // here (those that follow the ones given before), and sets consumed to how
    // many of them it has taken. With last set, the run ends after these.
    // Answers the frames written: fewer than asked means the input given is
    // used up, or, with last set, that the run has no more output.
    int Convert(const uint8_t* input, int inputFrames, bool last, uint8_t* output, int outputFrames,
                int& consumed);

    // Output frames that a run of inputFrames input frames makes.
    static int64_t OutputFrames(int64_t inputFrames, int inputRate, int outputRate);

private:
    // Where a channel sounds; also the index of its mix.
    enum Side { Side_Left, Side_Centre, Side_Right, Side_Low, Side_Count };
    static Side SideOf(int channels, int channel);
    // Mixes one input frame into the newest of the two frames kept.
    void Take(const uint8_t* frame);

    int inputChannels = 1;
    int inputRate = 1;
    int outputChannels = 1;
    int outputRate = 1;
    // The input sides each output side takes (bit per side) and how many
    // input channels those are.
    unsigned sources[Side_Count] = {};
    int sourceCount[Side_Count] = {};
    // The output frame to write next, counted from the run's start.
    int64_t outputAt = 0;
    // The input frame to take next.
    int64_t inputAt = 0;
    // The two input frames taken last, inputAt - 2 and inputAt - 1, mixed
    // per output side.
    int32_t older[Side_Count] = {};
    int32_t newer[Side_Count] = {};
};
