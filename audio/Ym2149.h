#pragma once

#include <cstdint>

// The YM2149 sound chip (the AY-3-8910's Atari ST cousin): three square-wave
// tone channels, one noise generator and one envelope generator, mixed by
// register 7 and sent through a logarithmic 32-step DAC.
//
// The chip runs in ticks of 8 master clocks (250 kHz at 2 MHz). Each output
// sample is the average of the ticks it covers, which filters out most of the
// aliasing of high notes; ticks are walked from one counter event to the
// next rather than one at a time.
class Ym2149 {
public:
    static constexpr int kSampleRate = 44100;
    // A channel's full level; three together stay below 32768.
    static constexpr int kChannelFullScale = 10922;

    explicit Ym2149(int masterClock = 2000000);

    // Power-on state: every register 0 but the mixer (all off), noise seed 1,
    // envelope at its first step.
    void Reset();

    // Writes register 0..13 (others are ignored), keeping the bits the chip
    // has. Any write to register 13 restarts the envelope.
    void WriteRegister(int reg, uint8_t value);

    // Count samples of the sum of the three channel levels, 0 .. 3 x kChannelFullScale.
    void Render(int32_t* output, int count);

private:
    void UpdateLevel();
    void StepEnvelope();
    void RestartEnvelope();

    int clock;
    // Master clocks owed to the next sample, in units where one tick is
    // 8 x kSampleRate.
    uint32_t tickRemainder = 0;

    uint8_t registers[14];
    int tonePeriod[3];
    int toneCounter[3];
    int toneOut[3];
    int noisePeriod;
    int noiseCounter;
    int noisePrescaler;
    uint32_t noiseShift; // 17 bits, never 0
    int envelopePeriod;
    int envelopeCounter;
    int envelopeStep; // 0..31 within the current ramp
    bool envelopeUp;
    bool envelopeHolding;
    int envelopeHoldLevel;
    // The summed output of the three channels as things stand.
    int32_t level;
};
