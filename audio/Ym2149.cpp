#include "audio/Ym2149.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kTickClocks = 8;
constexpr int kEnvelopeSteps = 32;

// Register 13's bits.
constexpr int kHold = 1;
constexpr int kAlternate = 2;
constexpr int kAttack = 4;
constexpr int kContinue = 8;

// The DAC, measured on an Atari ST: 1.5 dB per step over 32 steps, step 0
// silent, scaled to one channel's full level.
struct VolumeTable {
    int32_t level[kEnvelopeSteps];
    VolumeTable()
    {
        level[0] = 0;
        for (int n = 1; n < kEnvelopeSteps; ++n)
            level[n] =
                int32_t(std::lround(Ym2149::kChannelFullScale * std::pow(10.0, (n - 31) * 1.5 / 20.0)));
    }
};

const VolumeTable kVolume;

} // namespace

Ym2149::Ym2149(int masterClock)
    : clock(masterClock)
{
    Reset();
}

void Ym2149::Reset()
{
    tickRemainder = 0;
    std::fill(std::begin(registers), std::end(registers), uint8_t(0));
    registers[7] = 0xFF;
    for (int c = 0; c < 3; ++c) {
        tonePeriod[c] = 1;
        toneCounter[c] = 0;
        toneOut[c] = 0;
    }
    noisePeriod = 1;
    noiseCounter = 0;
    noisePrescaler = 0;
    noiseShift = 1;
    envelopePeriod = 1;
    envelopeHoldLevel = 0;
    RestartEnvelope();
    UpdateLevel();
}

void Ym2149::WriteRegister(int reg, uint8_t value)
{
    static const uint8_t kMasks[14] = {
        0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF, 0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F};
    if (reg < 0 || reg > 13)
        return;
    registers[reg] = value & kMasks[reg];
    switch (reg) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        // A period of 0 counts as 1.
        const int channel = reg / 2;
        tonePeriod[channel] = std::max(1, registers[channel * 2] | registers[channel * 2 + 1] << 8);
        break;
    }
    case 6: noisePeriod = std::max(1, int(registers[6])); break;
    case 11:
    case 12: envelopePeriod = std::max(1, registers[11] | registers[12] << 8); break;
    case 13: RestartEnvelope(); break;
    default: break;
    }
    UpdateLevel();
}

void Ym2149::RestartEnvelope()
{
    envelopeStep = 0;
    envelopeCounter = 0;
    envelopeHolding = false;
    envelopeUp = (registers[13] & kAttack) != 0;
}

// After the last step of a ramp: without CONTINUE the level drops to 0 and
// stays; with HOLD it stays where the ramp ended, flipped by ALTERNATE; else a
// new ramp starts, in the other direction with ALTERNATE.
void Ym2149::StepEnvelope()
{
    if (++envelopeStep < kEnvelopeSteps)
        return;
    const int shape = registers[13];
    const int endLevel = envelopeUp ? kEnvelopeSteps - 1 : 0;
    if (!(shape & kContinue)) {
        envelopeHolding = true;
        envelopeHoldLevel = 0;
    } else if (shape & kHold) {
        envelopeHolding = true;
        envelopeHoldLevel = shape & kAlternate ? kEnvelopeSteps - 1 - endLevel : endLevel;
    } else {
        if (shape & kAlternate)
            envelopeUp = !envelopeUp;
        envelopeStep = 0;
    }
}

void Ym2149::UpdateLevel()
{
    const int mixer = registers[7];
    const int envelope = envelopeHolding ? envelopeHoldLevel
        : envelopeUp                     ? envelopeStep
                                         : kEnvelopeSteps - 1 - envelopeStep;
    const int noise = int(noiseShift & 1);
    int32_t sum = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // Register 7 disables (bit set) tone and noise per channel; a
        // disabled source holds the gate open.
        const int toneOff = (mixer >> channel) & 1;
        const int noiseOff = (mixer >> (channel + 3)) & 1;
        if (!((toneOut[channel] | toneOff) & (noise | noiseOff)))
            continue;
        const int amplitude = registers[8 + channel];
        // Fixed levels sit on the odd DAC steps: L becomes 2L + 1, 0 stays 0.
        const int step = amplitude & 0x10 ? envelope : (amplitude & 0x0F) ? (amplitude & 0x0F) * 2 + 1 : 0;
        sum += kVolume.level[step];
    }
    level = sum;
}

void Ym2149::Render(int32_t* output, int count)
{
    const uint32_t ticksPerUnit = uint32_t(kTickClocks) * kSampleRate;
    for (int i = 0; i < count; ++i) {
        tickRemainder += uint32_t(clock);
        int ticks = int(tickRemainder / ticksPerUnit);
        tickRemainder %= ticksPerUnit;
        if (ticks == 0) {
            output[i] = level;
            continue;
        }
        const int sampleTicks = ticks;
        int64_t sum = 0;
        while (ticks > 0) {
            // The ticks until the first counter reaches its period; a counter
            // already past a lowered period fires at the next tick.
            int span = ticks;
            for (int c = 0; c < 3; ++c)
                span = std::min(span, std::max(1, tonePeriod[c] - toneCounter[c]));
            span = std::min(span, std::max(1, noisePeriod - noiseCounter));
            if (!envelopeHolding)
                span = std::min(span, std::max(1, envelopePeriod - envelopeCounter));

            sum += int64_t(level) * span;
            ticks -= span;
            bool changed = false;
            for (int c = 0; c < 3; ++c) {
                toneCounter[c] += span;
                if (toneCounter[c] >= tonePeriod[c]) {
                    toneCounter[c] = 0;
                    toneOut[c] ^= 1;
                    changed = true;
                }
            }
            noiseCounter += span;
            if (noiseCounter >= noisePeriod) {
                noiseCounter = 0;
                // The shift register moves at every second wrap: bit 0 XOR
                // bit 3 enters at bit 16.
                noisePrescaler ^= 1;
                if (noisePrescaler == 0) {
                    const uint32_t in = (noiseShift ^ (noiseShift >> 3)) & 1;
                    noiseShift = (noiseShift >> 1) | (in << 16);
                    changed = true;
                }
            }
            if (!envelopeHolding) {
                envelopeCounter += span;
                if (envelopeCounter >= envelopePeriod) {
                    envelopeCounter = 0;
                    StepEnvelope();
                    changed = true;
                }
            }
            if (changed)
                UpdateLevel();
        }
        output[i] = int32_t(sum / sampleTicks);
    }
}
