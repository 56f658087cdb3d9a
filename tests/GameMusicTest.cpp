// The game's music as the engine decodes it: the shipped module read through
// the music formats as a looping player reads it, past its end and on from
// its start again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/Asset.h"
#include "audio/Audio.h"
#include "audio/AudioFormat.h"
#include "audio/MusicDecoders.h"
#include "platform/Platform.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/RecordingOS.h"

namespace {

constexpr int kRate = 44100;

class GameMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetPlatform_OS(new RecordingOS);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
        RegisterMusicDecoders();
    }

    void TearDown() override { Platform::Shutdown(); }

    // Samples as a looping music player reads them: a half of its stream at
    // a time, from the start again as soon as a read comes up short. joins
    // gets where each pass ended, in samples.
    static std::vector<int16_t> ReadLooping(AudioFormat& format, size_t count, std::vector<size_t>& joins)
    {
        std::vector<int16_t> samples;
        std::vector<int16_t> half(Audio::kMusicHalfSize / sizeof(int16_t));
        while (samples.size() < count) {
            const int wanted = int(half.size() * sizeof(int16_t));
            const int got = format.CopySoundChunk(half.data(), wanted);
            samples.insert(samples.end(), half.begin(), half.begin() + got / int(sizeof(int16_t)));
            if (got < wanted) {
                joins.push_back(samples.size());
                format.SetPosition(0);
            }
        }
        return samples;
    }
};

double RmsDecibels(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return 20 * std::log10(std::sqrt(sum / double(to - from)) / 32768 + 1e-9);
}

// Soft enough for the chimes to stand above it, even from bar to bar, and
// quiet at its end, so that starting again from the top cuts nothing short
// and does not click; and started again at once, without a gap.
TEST_F(GameMusicTest, ThePieceIsSoftEvenAndLoopsWithoutAClickOrAGap)
{
    Asset asset{Filename(QUIBB_GAME_DATA_DIR "/Music/TableForTwo.xm")};
    std::unique_ptr<AudioFormat> format(AudioFormat::Create(asset));
    ASSERT_TRUE(format) << "no music format reads it";
    ASSERT_EQ(format->GetChannels(), 2);
    ASSERT_EQ(format->GetFrequency(), kRate);
    ASSERT_EQ(format->GetBitsPerSample(), 16);

    std::vector<size_t> joins;
    const std::vector<int16_t> played = ReadLooping(*format, size_t(62 * kRate) * 2, joins);
    ASSERT_EQ(joins.size(), 1u);
    const std::vector<int16_t> piece(played.begin(), played.begin() + std::ptrdiff_t(joins[0]));
    EXPECT_NEAR(double(piece.size() / 2) / kRate, 57.6, 0.2) << "24 bars at 100 beats a minute";
    int peak = 0;
    for (int16_t sample : piece)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_LT(20 * std::log10(peak / 32768.0), -10.0);
    const double level = RmsDecibels(piece, 0, piece.size());
    EXPECT_GT(level, -30.0);
    EXPECT_LT(level, -20.0);

    const size_t bar = size_t(2.4 * kRate) * 2;
    for (size_t from = 0; from + bar <= piece.size(); from += bar)
        EXPECT_NEAR(RmsDecibels(piece, from, from + bar), level, 4.0) << "bar " << from / bar + 1;
    const size_t end = size_t(0.05 * kRate) * 2;
    EXPECT_LT(RmsDecibels(piece, piece.size() - end, piece.size()), level - 15.0) << "the last 50 ms";

    for (size_t at = joins[0] - 2; at < joins[0] + 2; ++at)
        EXPECT_LT(std::abs(played[at + 2] - played[at]), 328) << "the step at the join, sample " << at;
    // Silence as long as 20 ms, anywhere after the first moments, is a gap.
    size_t longest = 0;
    for (size_t at = 2 * kRate / 10, run = 0; at < played.size(); ++at) {
        run = played[at] == 0 ? run + 1 : 0;
        longest = std::max(longest, run / 2);
    }
    EXPECT_LT(double(longest) / kRate, 0.02) << "frames of silence in a row";
}

} // namespace
