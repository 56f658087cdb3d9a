// The game's music as the engine decodes it: the shipped module, read whole
// through the music formats, and read on from its start again as a looping
// player reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/Asset.h"
#include "audio/AudioFormat.h"
#include "audio/MusicDecoders.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "tests/support/RecordingOS.h"

namespace {

constexpr int kRate = 44100;

class GameMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetPlatform_OS(new RecordingOS);
        Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        RegisterMusicDecoders();
    }

    void TearDown() override { Platform::Shutdown(); }

    // Samples until the piece ends, or count of them.
    static std::vector<int16_t> Read(AudioFormat& format, size_t count = SIZE_MAX)
    {
        std::vector<int16_t> samples;
        std::vector<int16_t> chunk(16384);
        while (samples.size() < count) {
            const int got = format.CopySoundChunk(chunk.data(), int(chunk.size() * sizeof(int16_t)));
            samples.insert(samples.end(), chunk.begin(), chunk.begin() + got / int(sizeof(int16_t)));
            if (got < int(chunk.size() * sizeof(int16_t)))
                break;
        }
        if (samples.size() > count)
            samples.resize(count);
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
// and does not click.
TEST_F(GameMusicTest, ThePieceIsSoftEvenAndLoopsWithoutAClick)
{
    Asset asset{Filename(QUIBB_GAME_DATA_DIR "/Music/TableForTwo.xm")};
    std::unique_ptr<AudioFormat> format(AudioFormat::Create(asset));
    ASSERT_TRUE(format) << "no music format reads it";
    ASSERT_EQ(format->GetChannels(), 2);
    ASSERT_EQ(format->GetFrequency(), kRate);
    ASSERT_EQ(format->GetBitsPerSample(), 16);

    const std::vector<int16_t> piece = Read(*format);
    const size_t frames = piece.size() / 2;
    EXPECT_NEAR(double(frames) / kRate, 57.6, 0.2) << "24 bars at 100 beats a minute";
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

    format->SetPosition(0);
    const std::vector<int16_t> again = Read(*format, 2);
    ASSERT_EQ(again.size(), 2u);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(std::abs(again[size_t(channel)] - piece[piece.size() - 2 + size_t(channel)]), 328)
            << "the step at the join, channel " << channel;
}

} // namespace
