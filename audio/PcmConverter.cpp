/*
 * Mixes and resamples 16-bit PCM. Start works out which input sides feed each output side, and how
 * many channels those are. Convert then walks the output frames, calling Take until the two input
 * frames on either side of the output position are held in older and newer, and interpolates
 * between them. Start must come first. Each Convert picks up where the previous one stopped,
 * through outputAt and inputAt. OutputFrames gives the length of a run in advance.
 */
#include "audio/PcmConverter.h"

#include <cstddef>
#include <cstdint>

namespace {

// Vorbis' channel order for 1 to 8 channels, a letter a channel: L left,
// C centre, R right, F the low-frequency channel.
const char* const kLayouts[] = {"C", "LR", "LCR", "LRLR", "LCRLR", "LCRLRF", "LCRLRCF", "LCRLRLRF"};

// Little-endian and sign-extended: FF 7F gives 32767, 00 80 gives −32768.
int32_t ReadSample(const uint8_t* bytes)
{
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

// Means of 16-bit samples, and interpolations between them, stay within 16 bits, so the low 16
// bits carry the whole value.
void WriteSample(uint8_t* bytes, int32_t sample)
{
    bytes[0] = uint8_t(uint16_t(sample));
    bytes[1] = uint8_t(uint16_t(sample) >> 8);
}

} // namespace

PcmConverter::Side PcmConverter::SideOf(int channels, int channel)
{
    // Counts outside 1 to 8 have no layout string, so every channel counts as centre.
    if (channels < 1 || channels > 8)
        return Side_Centre;
    switch (kLayouts[channels - 1][channel]) {
    case 'L': return Side_Left;
    case 'R': return Side_Right;
    case 'F': return Side_Low;
    default: return Side_Centre;
    }
}

int64_t PcmConverter::Start(int inChannels, int inRate, int outChannels, int outRate, int64_t outputFrame)
{
    inputChannels = inChannels;
    inputRate = inRate;
    outputChannels = outChannels;
    outputRate = outRate;

    // present holds a bit for each side the input has; channelsOn counts the channels on each
    // side.
    unsigned present = 0;
    int channelsOn[Side_Count] = {};
    for (int channel = 0; channel < inputChannels; ++channel) {
        const Side side = SideOf(inputChannels, channel);
        present |= 1u << side;
        ++channelsOn[side];
    }
    // Each side's own channels, else the nearest side's; the low-frequency
    // channel takes only its own.
    const unsigned left = 1u << Side_Left;
    const unsigned centre = 1u << Side_Centre;
    const unsigned right = 1u << Side_Right;
    // Tried in order until one choice meets a present side. Stereo to mono: the centre finds no C,
    // then takes L|R, with a count of 2, giving their mean. Mono to stereo: left finds no L, then
    // takes C. A low side with no F stays at 0 and mixes to silence.
    const unsigned choices[Side_Count][3] = {
        {left, centre, right},
        {centre, left | right, 0},
        {right, centre, left},
        {1u << Side_Low, 0, 0},
    };
    bool outputHasCentre = false;
    for (int channel = 0; channel < outputChannels; ++channel)
        outputHasCentre = outputHasCentre || SideOf(outputChannels, channel) == Side_Centre;
    for (int side = 0; side < Side_Count; ++side) {
        sources[side] = 0;
        for (unsigned choice : choices[side]) {
            if (!sources[side])
                sources[side] = choice & present;
        }
        // 5.1 ("LCRLRF") to stereo: left takes L|C, with 2 + 1 = 3 channels, so it hears the mean
        // of both lefts and the centre.
        if (!outputHasCentre && (side == Side_Left || side == Side_Right))
            sources[side] |= centre & present;
        sourceCount[side] = 0;
        for (int from = 0; from < Side_Count; ++from) {
            if (sources[side] & (1u << from))
                sourceCount[side] += channelsOn[from];
        }
    }

    outputAt = outputFrame;
    // Output frame 100 at 44100 to 48000 Hz needs input from frame 4410000 / 48000, which is 91.
    inputAt = outputFrame * inputRate / outputRate;
    return inputAt;
}

void PcmConverter::Take(const uint8_t* frame)
{
    int32_t sums[Side_Count] = {};
    for (int channel = 0; channel < inputChannels; ++channel)
        sums[SideOf(inputChannels, channel)] += ReadSample(frame + 2 * channel);
    for (int side = 0; side < Side_Count; ++side) {
        int32_t sum = 0;
        for (int from = 0; from < Side_Count; ++from) {
            if (sources[side] & (1u << from))
                sum += sums[from];
        }
        older[side] = newer[side];
        // A side with no sources mixes to 0.
        newer[side] = sourceCount[side] > 0 ? sum / sourceCount[side] : 0;
    }
    ++inputAt;
}

int PcmConverter::Convert(const uint8_t* input, int inputFrames, bool last, uint8_t* output, int outputFrames,
                          int& consumed)
{
    consumed = 0;
    int written = 0;
    while (written < outputFrames) {
        // Output frame outputAt lies between input frames at and at + 1.
        const int64_t scaled = outputAt * inputRate;
        // at is the input frame at or before this output frame, and fraction / outputRate is how
        // far it lies towards at + 1.
        const int64_t at = scaled / outputRate;
        const int64_t fraction = scaled % outputRate;
        // Takes frames until inputAt reaches at + 2, leaving frame at in older and frame at + 1 in
        // newer.
        while (inputAt <= at + 1 && consumed < inputFrames) {
            Take(input + size_t(consumed) * size_t(inputChannels) * 2);
            ++consumed;
        }
        int32_t mix[Side_Count];
        if (inputAt > at + 1) {
            for (int side = 0; side < Side_Count; ++side)
                mix[side] = older[side] + int32_t(int64_t(newer[side] - older[side]) * fraction / outputRate);
        } else if (last && inputAt == at + 1) {
            for (int side = 0; side < Side_Count; ++side)
                mix[side] = newer[side];
        } else {
            // Input ran out before frame at + 1, so this output frame waits for the next call.
            break;
        }
        uint8_t* frame = output + size_t(written) * size_t(outputChannels) * 2;
        for (int channel = 0; channel < outputChannels; ++channel)
            WriteSample(frame + 2 * channel, mix[SideOf(outputChannels, channel)]);
        ++outputAt;
        ++written;
    }
    return written;
}

int64_t PcmConverter::OutputFrames(int64_t inputFrames, int inRate, int outRate)
{
    if (inputFrames <= 0 || inRate <= 0 || outRate <= 0)
        return 0;
    // Frames k with k * inRate / outRate before the input's end, without
    // overflow for any length a file may claim.
    const int64_t whole = inputFrames / inRate;
    const int64_t rest = inputFrames % inRate;
    // Beyond this point whole × outRate would overflow, so the largest value is answered instead.
    if (whole > (INT64_MAX - outRate) / outRate)
        return INT64_MAX;
    return whole * outRate + (rest * outRate + inRate - 1) / inRate;
}
