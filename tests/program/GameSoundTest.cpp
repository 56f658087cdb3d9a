// What the game sounds like, heard through SDL's disk audio driver: the
// recorded date replayed at its own pace (on the dummy video driver) for
// its first seconds, and what it writes with "-nosound".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/TempDirectory.h"

namespace {

constexpr double kRate = 44100;
// The date's chime, as its bubble appears.
constexpr double kDateChimeHz = 1046.5;

// The interleaved stereo samples as one channel, the mean of the two.
std::vector<double> Mono(const std::vector<int16_t>& stereo)
{
    std::vector<double> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2.0 / 32768.0;
    return mono;
}

double Decibels(double level)
{
    return 20 * std::log10(level > 1e-9 ? level : 1e-9);
}

// The level in dB of full scale of the samples from second start to end.
double RmsDecibels(const std::vector<double>& samples, double start, double end)
{
    const size_t from = size_t(start * kRate);
    const size_t to = size_t(end * kRate);
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return Decibels(std::sqrt(sum / double(to - from)));
}

// The amplitude in dB of full scale of the frequency in the samples from
// second start to end (the Goertzel filter).
double ToneDecibels(const std::vector<double>& samples, double start, double end, double hz)
{
    const size_t from = size_t(start * kRate);
    const size_t to = size_t(end * kRate);
    const double coefficient = 2 * std::cos(2 * M_PI * hz / kRate);
    double previous = 0;
    double beforePrevious = 0;
    for (size_t i = from; i < to; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return Decibels(2 * std::sqrt(power > 0 ? power : 0) / double(to - from));
}

class GameSoundTest : public ::testing::Test {
protected:
    // The game replaying the recorded date for that many seconds, then ended
    // by SIGTERM, with what it plays going to played.raw.
    CommandResult Run(int seconds, const std::string& options)
    {
        return RunCommand(dir,
                          "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.raw "
                          "timeout --preserve-status -k 10 -s TERM " +
                              std::to_string(seconds) +
                              " '" WOOPLUME_PATH "' -window -replay '" DATE_REPLAY "' " + options +
                              " >/dev/null");
    }

    std::vector<int16_t> Played() const { return DiskAudio(dir.Root() / "played.raw").Samples(); }

    TempDirectory dir;
};

// The splash is silent; the music rises as the date starts and goes on under
// it; the date's chime sounds as its first bubble appears, 3 s into the date
// (the purple's 2 s and a second's pause). The disk driver and the game's
// frames each keep the pace of real time only roughly, and fall behind it on
// a busy machine, so the times are measured from where the music starts,
// with room for either to lag.
TEST_F(GameSoundTest, MusicPlaysUnderTheDateAndTheFirstBubbleChimes)
{
    const CommandResult result = Run(11, "");
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<double> played = Mono(Played());
    const double length = double(played.size()) / kRate;
    ASSERT_GT(length, 7.0) << "the driver wrote too little";

    // The click that ends the splash comes 2.1 s into the recording.
    size_t first = 0;
    while (first < played.size() && played[first] == 0)
        ++first;
    const double musicStart = double(first) / kRate;
    EXPECT_GT(musicStart, 1.5) << "something sounded during the splash";
    ASSERT_LT(musicStart, 5.0) << "no music as the date starts";

    // Faded in after 2 s of the date, soft but never silent.
    for (double at = musicStart + 2.5; at + 0.25 < length - 0.2; at += 0.25) {
        const double level = RmsDecibels(played, at, at + 0.25);
        EXPECT_GT(level, -45.0) << "at " << at << " s";
        EXPECT_LT(level, -15.0) << "at " << at << " s";
    }

    // The first 50 ms at the chime's pitch that stands 20 dB above the
    // music there.
    double chime = 0;
    for (double at = musicStart; at + 0.05 < length && chime == 0; at += 0.01) {
        if (ToneDecibels(played, at, at + 0.05, kDateChimeHz) > -30.0)
            chime = at;
    }
    ASSERT_GT(chime, 0.0) << "no chime";
    EXPECT_GT(chime - musicStart, 2.4);
    EXPECT_LT(chime - musicStart, 5.5);
}

// The same date in silence: no sound device is opened, so the driver writes
// nothing at all.
TEST_F(GameSoundTest, NosoundPlaysNothing)
{
    const CommandResult result = Run(7, "-nosound");
    ASSERT_EQ(result.code, 0) << result.err;
    for (int16_t sample : Played())
        ASSERT_EQ(sample, 0);
}

} // namespace
