// Our YM player kit: the YM2149 emulation, the file layouts and the player's
// frames, loop, end and seeking. Songs are built from register frames.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/Ym2149.h"
#include "audio/YmPlayer.h"
#include "audio/YmSong.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/YmFiles.h"

namespace {

using YmFiles::Frame;

// A chip clocked at 8 x 44100 Hz runs exactly one tick per sample.
constexpr int kOneTickPerSample = 8 * 44100;

// Fills the buffer with 0x7777 before Compute, so any sample the player leaves unwritten stays
// non-zero and fails the tests that expect exact silence.
std::vector<int16_t> Play(YmPlayer& player, int samples)
{
    std::vector<int16_t> out(size_t(samples), 0x7777);
    player.Compute(out.data(), samples);
    return out;
}

// Passes the string's bytes and its full size, not a strlen, because the built files hold NUL
// bytes anywhere in them.
bool Load(YmPlayer& player, const std::string& file)
{
    return player.Load(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

// Counts sign changes between neighbouring samples from index from onward, with zero counted as
// non-negative. A square wave crosses twice per period, so crossings / 2 over a known span gives
// its frequency.
int ZeroCrossings(const std::vector<int16_t>& samples, size_t from)
{
    int crossings = 0;
    for (size_t i = from + 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

struct ToneCase {
    const char* name;
    std::string file;
    double frequency;
};

// A square wave of period TP flips every TP ticks of 8 clocks: clock / (16 TP).
TEST(YmPlayer, ToneFramesSoundAtTheirFrequency)
{
    // A header with a 1 MHz clock. The dumped cases expect a 2 MHz chip, as their expressions
    // show: 2000000 / (16 * 284) ≈ 440.1 Hz, and 2000000 / (16 * 1000) = 125 Hz. On the 1 MHz
    // chip, period 100 gives 1000000 / (16 * 100) = 625 Hz.
    YmFiles::Header cpc;
    cpc.clock = 1000000;
    const std::vector<ToneCase> cases = {
        {"A at 440 Hz",
         YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 60)),
         2000000.0 / (16 * 284)},
        {"C at 125 Hz", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(2, 1000, 13), 60)), 125.0},
        {"B on a 1 MHz chip",
         YmFiles::WithHeader(YmFiles::Repeat(YmFiles::Tone(1, 100, 15), 60), cpc),
         625.0},
        {"A at 3 kHz", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 41, 15), 60)), 2000000.0 / (16 * 41)},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        YmPlayer player;
        ASSERT_TRUE(Load(player, c.file)) << player.GetError();
        // A second; the first tenth lets the output settle around zero.
        const std::vector<int16_t> samples = Play(player, 44100);
        // Counting from sample 4410 leaves 39690 samples, or 0.9 s. For 440 Hz that is about 792
        // crossings: 792 / 2 / 0.9 = 440.
        const double measured = ZeroCrossings(samples, 4410) / 2.0 / 0.9;
        EXPECT_NEAR(measured, c.frequency, 2.0);
    }
}

TEST(YmPlayer, SilentFramesGiveSilenceAndLevelsAreLoud)
{
    YmPlayer silent;
    // Ten silent frames at 50 Hz fill 8820 samples, 882 each, and every one of them must be
    // exactly 0.
    ASSERT_TRUE(Load(silent, YmFiles::Dump(YmFiles::Repeat(YmFiles::Silent(), 10))));
    for (int16_t sample : Play(silent, 8820))
        ASSERT_EQ(sample, 0);

    YmPlayer loud;
    ASSERT_TRUE(Load(loud, YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 10))));
    const std::vector<int16_t> samples = Play(loud, 8820);
    int peak = 0;
    // Starts at sample 2000 to skip the settling at the start, then keeps the largest magnitude.
    for (size_t i = 2000; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    // One channel at full level swings about a third of the range each way.
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 12000);
}

// The DAC's level for envelope step n: 1.5 dB per step, step 0 silent.
int32_t Level(int n)
{
    // Step 31 is exactly full scale, since 10^0 = 1. Each step below divides by 10^(1.5/20); step
    // 1 comes to about 0.0056 of full scale, and step 0 is forced to 0 rather than following the
    // curve.
    return n == 0 ? 0
                  : int32_t(std::lround(Ym2149::kChannelFullScale * std::pow(10.0, (n - 31) * 1.5 / 20.0)));
}

struct ShapeCase {
    int shape;
    // Three ramps of 32 steps: D down 31..0, U up 0..31, 0 at 0, M at 31.
    const char* course;
};

TEST(Ym2149, EnvelopeShapesFollowTheirCourse)
{
    const ShapeCase cases[] = {
        {0x00, "D00"},
        {0x03, "D00"},
        {0x04, "U00"},
        {0x07, "U00"},
        {0x08, "DDD"},
        {0x09, "D00"},
        {0x0A, "DUD"},
        {0x0B, "DMM"},
        {0x0C, "UUU"},
        {0x0D, "UMM"},
        {0x0E, "UDU"},
        {0x0F, "U00"},
    };
    // R11 is set to 10, and with one tick per sample the test takes each envelope step to last 10
    // samples. The check reads mid-step, at step * 10 + 5, away from step edges.
    constexpr int kStepSamples = 10;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.shape);
        Ym2149 chip(kOneTickPerSample);
        chip.WriteRegister(7, 0x3F); // tone and noise off: the gate stays open
        chip.WriteRegister(8, 0x10); // channel A follows the envelope
        chip.WriteRegister(11, kStepSamples);
        chip.WriteRegister(13, uint8_t(c.shape));
        // 96 steps are the three 32-step ramps the course strings describe.
        std::vector<int32_t> out(96 * kStepSamples);
        chip.Render(out.data(), int(out.size()));
        for (int step = 0; step < 96; ++step) {
            const int within = step % 32;
            const char ramp = c.course[step / 32];
            // For example, shape 0x0A "DUD" at step 40 is in ramp 'U' with within = 8, so the
            // expected value is Level(8). Any character other than D, U or M means 0.
            const int expected = ramp == 'D' ? 31 - within : ramp == 'U' ? within : ramp == 'M' ? 31 : 0;
            ASSERT_EQ(out[size_t(step * kStepSamples + kStepSamples / 2)], Level(expected))
                << "step " << step;
        }
    }
}

TEST(Ym2149, NoiseIsNotPeriodicOverShortSpans)
{
    Ym2149 chip(kOneTickPerSample);
    // R6 = 1 is the shortest noise period. Mixer 0x37 turns all tones off and noise off on
    // channels B and C, leaving noise on A at fixed level 15.
    chip.WriteRegister(6, 1);
    chip.WriteRegister(7, 0x37); // noise alone on channel A
    chip.WriteRegister(8, 15);
    std::vector<int32_t> out(8192);
    chip.Render(out.data(), int(out.size()));
    int high = 0;
    for (int32_t level : out)
        high += level != 0;
    // The noise must be open for between 3276 and 4915 of the 8192 samples, which is roughly half.
    EXPECT_GT(high, 8192 * 4 / 10);
    EXPECT_LT(high, 8192 * 6 / 10);
    // For every lag from 1 to 4000, some pair of samples that far apart must differ. Any period of
    // 4000 samples or fewer would fail here.
    for (size_t lag = 1; lag <= 4000; ++lag) {
        bool differs = false;
        for (size_t i = 0; i + lag < out.size() && !differs; ++i)
            differs = out[i] != out[i + lag];
        ASSERT_TRUE(differs) << "repeats every " << lag << " samples";
    }
}

// Envelope 0x00 decays slowly over channel A; frame 1 leaves R13 unwritten
// (0xFF), frame 2 writes the same shape again, which restarts the decay.
TEST(YmPlayer, OnlyAWrittenShapeRestartsTheEnvelope)
{
    Frame frame = YmFiles::Silent();
    frame[8] = 0x10;
    // R11 and R12 form the 16-bit envelope period 0x03E8 = 1000.
    frame[11] = 0xE8; // envelope period 1000: a 128 ms decay
    frame[12] = 0x03;
    // Three equal frames; only frames 0 and 2 get shape 0x00 written, so frame 1 keeps Silent's
    // value in R13.
    std::vector<Frame> frames(3, frame);
    frames[0][13] = 0x00;
    frames[2][13] = 0x00;
    YmPlayer player;
    ASSERT_TRUE(Load(player, YmFiles::Dump(frames)));
    const std::vector<int16_t> out = Play(player, 3 * 882);
    // Going on, the decay only falls; started again, it jumps to the top.
    const int unwritten = out[882] - out[881];
    const int rewritten = out[2 * 882] - out[2 * 882 - 1];
    EXPECT_LT(unwritten, 50);
    EXPECT_GT(rewritten, 3000);
}

struct LayoutCase {
    const char* name;
    std::string file;
};

// The same song in every layout the player reads, raw and packed, makes the
// same samples.
TEST(YmPlayer, EveryLayoutPlaysTheSameSong)
{
    std::vector<Frame> frames;
    for (int i = 0; i < 40; ++i) {
        // Channel, tone period (200 + 13i), level (9 + i % 7) and noise period in R6 all vary per
        // frame. A layout that drops or misplaces a register would therefore change the samples.
        Frame frame = YmFiles::Tone(i % 3, 200 + 13 * i, 9 + i % 7);
        frame[6] = uint8_t(i % 32);
        frames.push_back(frame);
    }
    // A YM5! id with default fields, plus a YM6! stored frame after frame, carrying two digidrums
    // and extra data that the reader must skip.
    YmFiles::Header ym5;
    ym5.id = "YM5!";
    YmFiles::Header ym6Flat;
    ym6Flat.interleaved = false;
    ym6Flat.extra = "future";
    ym6Flat.drums = {std::string(100, '\x80'), std::string(3, '\x10')};
    // Holds the work files for the archive builders and must outlive the case list that uses them.
    TempDirectory dir;
    const std::vector<LayoutCase> cases = {
        {"YM2!", YmFiles::Dump(frames, "YM2!")},
        {"YM3b", YmFiles::Dump3b(frames, 0)},
        {"YM5! interleaved", YmFiles::WithHeader(frames, ym5)},
        {"YM6! frame after frame, with drums and extra data", YmFiles::WithHeader(frames, ym6Flat)},
        {"YM3! packed", YmFiles::PackLh5(dir, YmFiles::Dump(frames))},
        {"YM6! packed", YmFiles::PackLh5(dir, YmFiles::WithHeader(frames))},
        {"YM6! stored", YmFiles::PackLha(dir, YmFiles::WithHeader(frames), "a0z")},
    };
    YmPlayer reference;
    ASSERT_TRUE(Load(reference, YmFiles::Dump(frames)));
    // 40 * 882 samples cover all 40 frames; every layout must match the plain Dump sample for
    // sample.
    const std::vector<int16_t> expected = Play(reference, 40 * 882);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        YmPlayer player;
        ASSERT_TRUE(Load(player, c.file)) << player.GetError();
        EXPECT_EQ(player.GetFrameCount(), 40);
        EXPECT_EQ(player.GetFrameRate(), 50);
        EXPECT_TRUE(Play(player, 40 * 882) == expected);
    }
}

struct LoopFrameCase {
    const char* name;
    std::string file;
    int loopFrame;
};

TEST(YmSong, LoopFrameIsReadWhereTheLayoutKeepsIt)
{
    const std::vector<Frame> frames = YmFiles::Repeat(YmFiles::Tone(0, 300, 10), 20);
    YmFiles::Header looping;
    looping.loopFrame = 7;
    YmFiles::Header outside;
    // A loop frame equal to the frame count, 20, lies past the last frame and is read as 0.
    outside.loopFrame = 20;
    const std::vector<LoopFrameCase> cases = {
        {"YM3! loops to the start", YmFiles::Dump(frames), 0},
        {"YM3b little-endian", YmFiles::Dump3b(frames, 12), 12},
        {"YM3b big-endian", YmFiles::Dump3b(frames, 12, true), 12},
        {"YM3b outside the song either way", YmFiles::Dump3b(frames, 0x00FF00FF, true), 0},
        {"YM6!", YmFiles::WithHeader(frames, looping), 7},
        {"YM6! outside the song", YmFiles::WithHeader(frames, outside), 0},
    };
    for (const LoopFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        YmSong song;
        std::string error;
        ASSERT_TRUE(song.Parse(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), error))
            << error;
        EXPECT_EQ(song.GetFrameCount(), 20);
        EXPECT_EQ(song.GetLoopFrame(), c.loopFrame);
    }
}

struct RefusalCase {
    const char* name;
    std::string file;
    const char* error;
};

TEST(YmSong, RefusesWhatItCannotPlayWithAReason)
{
    const std::vector<Frame> frames = YmFiles::Repeat(YmFiles::Tone(0, 300, 10), 20);
    const std::string ym6 = YmFiles::WithHeader(frames);
    YmFiles::Header drum;
    drum.drums = {std::string(50, 'd')};
    const std::string withDrum = YmFiles::WithHeader(frames, drum);
    YmFiles::Header fast;
    fast.clock = 50000000;
    std::string badCheck = ym6;
    // Alters byte 6, which the case below names as part of the check string.
    badCheck[6] = 'o';
    const std::vector<RefusalCase> cases = {
        {"an obsolete YM4", "YM4!LeOnArD!" + std::string(200, '\0'), "YM4 files are not supported"},
        {"a mixed-sample file", "MIX1" + std::string(100, '\0'), "not a YM register dump"},
        {"three bytes", "YM3", "too short for a YM file"},
        {"a dump without frames", "YM3!" + std::string(13, '\0'), "YM file holds no frames"},
        {"a header cut short", ym6.substr(0, 30), "YM header cut short"},
        {"a wrong check string", badCheck, "YM header check string missing"},
        {"frames cut short", ym6.substr(0, ym6.size() - 40), "YM frames cut short"},
        {"a drum cut short", withDrum.substr(0, 34 + 4 + 20), "YM digidrums cut short"},
        {"texts without their end", ym6.substr(0, 34 + 9), "YM texts cut short"},
        {"no frames", YmFiles::WithHeader({}), "YM file holds no frames"},
        {"a 50 MHz chip", YmFiles::WithHeader(frames, fast), "YM clock or frame rate out of range"},
        // An archive of a method not read is named as one, not taken for a
        // raw dump: a level-0 header of 22 bytes whose checksum, 'd', is
        // the sum of "-lh6-".
        {"an -lh6- archive",
         std::string(1, '\x16') + "d-lh6-" + std::string(17, '\0') + std::string(100, 'x'),
         "archive method -lh6- not read, only -lh5- and -lh0-"},
    };
    // Each refusal must give its exact error, leave the player unloaded, and still make Compute
    // write zeros over the 0x7777 fill.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        YmPlayer player;
        EXPECT_FALSE(Load(player, c.file));
        EXPECT_EQ(player.GetError(), c.error);
        EXPECT_FALSE(player.IsLoaded());
        EXPECT_EQ(Play(player, 100), std::vector<int16_t>(100, 0));
    }
}

// Ten frames at 50 Hz are 8820 samples; the next frame is due after them.
TEST(YmPlayer, LoopsToItsLoopFrameOrEnds)
{
    std::vector<Frame> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back(YmFiles::Tone(0, 100 + i, 15));
    // Ten frames with tone periods 100 to 109, so each frame differs, in a YM3b with loop frame 5.
    const std::string file = YmFiles::Dump3b(frames, 5);

    YmPlayer looping;
    ASSERT_TRUE(Load(looping, file));
    looping.SetLoop(true);
    Play(looping, 8820);
    // After 8820 samples all ten frames have started, so the counter reads 10. One more sample
    // starts the loop frame 5, and the counter moves to 6.
    EXPECT_EQ(looping.GetCurrentFrame(), 10);
    Play(looping, 1);
    EXPECT_EQ(looping.GetCurrentFrame(), 6);
    EXPECT_FALSE(looping.IsEndOfSong());

    YmPlayer once;
    ASSERT_TRUE(Load(once, file));
    Play(once, 8820);
    EXPECT_FALSE(once.IsEndOfSong());
    // Without looping, the song is not at its end until the samples after the last frame are asked
    // for; those come out as zeros.
    EXPECT_EQ(Play(once, 500), std::vector<int16_t>(500, 0));
    EXPECT_TRUE(once.IsEndOfSong());
}

TEST(YmPlayer, SeeksToTheFrameOfATimeAndPausesInSilence)
{
    YmPlayer player;
    ASSERT_TRUE(Load(player, YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 100))));
    // 1000 ms at 50 frames per second is frame 50. 1990 ms is 99.5 and truncates to 99, and 5000
    // ms (250 frames) stops at the frame count, 100.
    player.Seek(1000);
    EXPECT_EQ(player.GetCurrentFrame(), 50);
    Play(player, 1);
    EXPECT_EQ(player.GetCurrentFrame(), 51);
    player.Seek(1990);
    EXPECT_EQ(player.GetCurrentFrame(), 99);
    player.Seek(5000);
    EXPECT_EQ(player.GetCurrentFrame(), 100);

    player.Seek(0);
    player.SetPause(true);
    // While paused, Compute writes zeros and the frame counter does not move.
    EXPECT_EQ(Play(player, 2000), std::vector<int16_t>(2000, 0));
    EXPECT_EQ(player.GetCurrentFrame(), 0);
    player.SetPause(false);
    Play(player, 2000);
    // 2000 samples span about 2.27 frames of 882, so frames 0, 1 and 2 start and the counter reads
    // 3.
    EXPECT_EQ(player.GetCurrentFrame(), 3);
}

} // namespace
