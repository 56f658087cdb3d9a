// Music and sound players through the real sound service, on SDL's disk
// audio driver: what the device played is read back and compared with what
// the decoder gave. The test decoder's PCM tells every frame's number.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/Asset.h"
#include "audio/Audio.h"
#include "audio/AudioFormat_OGG.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "platform/Platform.h"
#include "platform/Platform_Sound.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "platform/sdl/Platform_SDL_Sound.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/PatternFormat.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"

namespace {

using Clock = std::chrono::steady_clock;

// The real service, counting the streams made through it.
class CountingSound : public Platform_Sound {
public:
    explicit CountingSound(Platform_Sound* service)
        : real(service)
    { }
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bits, int size) override
    {
        ++made;
        return real->CreateSoundStream(channels, frequency, bits, size);
    }

    Platform_Sound* real;
    int made = 0;
};

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        PatternFormat::Register();
        AudioFormat::Register(AudioFormat_OGG::Test, AudioFormat_OGG::Create);
        PatternFormat::Log().clear();
    }

    void TearDown() override
    {
        StopSound();
        Platform::Shutdown();
    }

    // The sound service, playing into the file name; the counting wrapper
    // stands in the registry.
    void StartSound(const std::string& name)
    {
        StopSound();
        disk = std::make_unique<DiskAudio>(dir / name);
        service = std::make_unique<Platform_SDL_Sound>(os);
        ASSERT_EQ(service->GetTechnologyIndex(), 0);
        if (!counting) {
            counting = new CountingSound(service.get());
            Platform::SetPlatform_Sound(counting);
        }
        counting->real = service.get();
    }

    // Ends the service, which completes the file.
    void StopSound() { service.reset(); }

    std::unique_ptr<Music> Open(const std::string& content)
    {
        dir.WriteFile("piece", content);
        Asset asset{Filename((dir / "piece").c_str())};
        return std::make_unique<Music>(asset);
    }

    // Frames for the given seconds, every 5 ms, or until done answers true.
    void RunFrames(double seconds, const std::function<bool()>& done = nullptr)
    {
        const auto end = Clock::now() +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end && !(done && done())) {
            audio.Update();
            Platform::SendOsYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Frames until the device has played that many more seconds of 44100 Hz
    // stereo, however slowly the driver goes.
    void RunFramesFor(double played)
    {
        const uintmax_t target = disk->Size() + uintmax_t(played * 176400);
        RunFrames(30.0, [&] { return disk->Size() >= target; });
        ASSERT_GE(disk->Size(), target);
    }

    // The stereo frames the device played from the first sound on.
    std::vector<int16_t> Played(size_t* start = nullptr)
    {
        const std::vector<int16_t> samples = disk->Samples();
        size_t first = DiskAudio::FirstSound(samples) & ~size_t(1);
        if (start)
            *start = first / 2;
        return std::vector<int16_t>(samples.begin() + long(first), samples.end());
    }

    static bool IsPattern(const std::vector<int16_t>& played, size_t frames, int64_t period = -1)
    {
        if (played.size() < frames * 2)
            return false;
        for (size_t f = 0; f < frames; ++f) {
            const int64_t source = period > 0 ? int64_t(f) % period : int64_t(f);
            if (played[2 * f] != PcmPattern(source, 0) || played[2 * f + 1] != PcmPattern(source, 1)) {
                ADD_FAILURE() << "frame " << f << " played " << played[2 * f] << ", " << played[2 * f + 1];
                return false;
            }
        }
        return true;
    }

    RecordingOS* os = nullptr;
    TempDirectory dir;
    Audio audio;
    std::unique_ptr<DiskAudio> disk;
    std::unique_ptr<Platform_SDL_Sound> service;
    CountingSound* counting = nullptr;
};

struct OggCase {
    int channels;
    const char* seconds;
};

// Ogg files from sox and oggenc, a tone of its own on every channel, against
// oggdec's decoding, played to their end and stopped there. More than two
// channels are heard mixed down to stereo; nine, more than a sound device
// takes, play too.
TEST_F(MusicTest, PlaysExactlyWhatTheDecoderGivesAndStops)
{
    const OggCase cases[] = {{1, "1"}, {3, "1.73"}, {5, "1.04"}, {6, "0.87"}, {7, "0.74"}, {9, "0.6"}};
    for (const OggCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels");
        std::string tones;
        for (int channel = 0; channel < c.channels; ++channel)
            tones += " sine " + std::to_string(300 + 100 * channel);
        ASSERT_EQ(std::system(("cd '" + dir.Root().string() + "' && sox -n -r 44100 -c " +
                               std::to_string(c.channels) + " -b 16 tone.wav synth " + c.seconds + tones +
                               " vol 0.5 && oggenc -Q -q 1 -o tone.ogg tone.wav && "
                               "oggdec -Q -R -o tone.raw tone.ogg")
                                  .c_str()),
                  0);
        const std::string raw = dir.ReadFile("tone.raw");
        // Each side the mean of the channels on it and of the centre ones,
        // in Vorbis' order (beyond 8 channels, all count as centre).
        const char* const layouts[] = {"C", "LR", "LCR", "LRLR", "LCRLR", "LCRLRF", "LCRLRCF", "LCRLRLRF"};
        std::vector<int16_t> left, right;
        const size_t frameBytes = size_t(2 * c.channels);
        for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) {
            int sums[2] = {};
            int counts[2] = {};
            for (int channel = 0; channel < c.channels; ++channel) {
                const int sample = int16_t(
                    uint16_t(uint8_t(raw[at + 2 * channel]) | uint8_t(raw[at + 2 * channel + 1]) << 8));
                const char side = c.channels <= 8 ? layouts[c.channels - 1][channel] : 'C';
                for (int out = 0; out < 2; ++out) {
                    if (side == "LR"[out] || side == 'C') {
                        sums[out] += sample;
                        ++counts[out];
                    }
                }
            }
            left.push_back(int16_t(sums[0] / counts[0]));
            right.push_back(int16_t(sums[1] / counts[1]));
        }
        size_t firstSound = 0;
        while (firstSound < left.size() && left[firstSound] == 0 && right[firstSound] == 0)
            ++firstSound;

        StartSound("ogg.raw");
        std::unique_ptr<Music> music = Open(dir.ReadFile("tone.ogg"));
        music->Play();
        RunFrames(10.0, [&] { return !music->IsPlaying(); });
        EXPECT_FALSE(music->IsPlaying());
        RunFramesFor(0.2);
        StopSound();

        const std::vector<int16_t> played = Played();
        const size_t frames = left.size() - firstSound;
        ASSERT_GT(played.size(), 2 * frames + 4410);
        for (size_t f = 0; f < frames; ++f) {
            ASSERT_EQ(played[2 * f], left[firstSound + f]) << "frame " << f;
            ASSERT_EQ(played[2 * f + 1], right[firstSound + f]) << "frame " << f;
        }
        for (size_t i = 2 * frames; i < played.size(); ++i)
            ASSERT_EQ(played[i], 0) << "after the end, sample " << i;
    }
}

// 300000 bytes, looping: the first half-fill after the whole ring reads the
// last 37856 bytes, starts again and reads 93216 bytes from the start.
TEST_F(MusicTest, LoopingPieceWrapsWithoutAGap)
{
    StartSound("loop.raw");
    std::unique_ptr<Music> music = Open(PatternFormat::File(75000, 2));
    music->SetLoop(true);
    music->Play();
    RunFramesFor(2.2);
    EXPECT_TRUE(music->IsPlaying());
    StopSound();

    const std::vector<std::string> expected = {
        "seek 0",
        "read 262144 got 262144",
        "read 131072 got 37856",
        "seek 0",
        "read 93216 got 93216",
    };
    const std::vector<std::string>& log = PatternFormat::Log();
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + long(expected.size())), expected);
    EXPECT_TRUE(IsPattern(Played(), 90000, 75000));
}

TEST_F(MusicTest, PieceThatDoesNotLoopStopsAtItsEnd)
{
    StartSound("once.raw");
    std::unique_ptr<Music> music = Open(PatternFormat::File(50000, 2));
    const uintmax_t before = disk->Size();
    music->Play();
    RunFrames(10.0, [&] { return !music->IsPlaying(); });
    const double playedFor = double(disk->Size() - before) / 176400;
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(PatternFormat::Log()[1], "read 262144 got 200000");
    // 200000 bytes are 1.13 s; the driver buffers and the device mixes ahead,
    // by more on a loaded machine. Playing on into the ring's second half,
    // 1.49 s from the start, would be the fault.
    EXPECT_GT(playedFor, 1.0);
    EXPECT_LT(playedFor, 1.45);
    RunFramesFor(0.3);
    StopSound();

    const std::vector<int16_t> played = Played();
    EXPECT_TRUE(IsPattern(played, 50000));
    for (size_t i = 2 * 50000; i < played.size(); ++i)
        ASSERT_EQ(played[i], 0) << "sample " << i;
}

// Where the device is, from the bytes the driver has written, against the
// position the player reports, over several refills of each half.
TEST_F(MusicTest, PositionIsThatOfTheBytePlaying)
{
    StartSound("position.raw");
    std::unique_ptr<Music> music = Open(PatternFormat::File(400000, 2));
    music->Play();
    struct Sample {
        float reported;
        uintmax_t written;
    };
    std::vector<Sample> samples;
    const uintmax_t end = disk->Size() + uintmax_t(2.8 * 176400);
    while (disk->Size() < end) {
        audio.Update();
        samples.push_back({music->GetPosition(), disk->Size()});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    StopSound();

    size_t start = 0;
    Played(&start);
    int checked = 0;
    for (const Sample& sample : samples) {
        const double heard = (double(sample.written / 4) - double(start)) / 44100;
        if (heard < 0.2)
            continue;
        // The driver buffers a few KiB; the device mixes 1024 frames ahead.
        ASSERT_NEAR(sample.reported, heard, 0.1) << "at " << heard << " s";
        ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(samples.back().reported, 2.2f);
}

TEST_F(MusicTest, PauseResumesWherePlayingStoppedAndPlayStartsAgain)
{
    StartSound("pause.raw");
    std::unique_ptr<Music> music = Open(PatternFormat::File(400000, 2));
    music->Play();
    RunFramesFor(1.0);
    music->Pause();
    const float paused = music->GetPosition();
    EXPECT_FALSE(music->IsPlaying());
    RunFramesFor(0.3);
    EXPECT_EQ(music->GetPosition(), paused);
    PatternFormat::Log().clear();
    music->Play();
    const int resumeByte = music->SecondsToBytes(paused);
    EXPECT_EQ(PatternFormat::Log().front(), "seek " + std::to_string(resumeByte));
    RunFramesFor(0.3);
    StopSound();

    // What played before the pause ends just where the resumed part begins.
    const std::vector<int16_t> samples = disk->Samples();
    size_t at = DiskAudio::FirstSound(samples);
    while (at < samples.size() && samples[at] != 0)
        at += 2;
    const int64_t lastBeforePause = samples[at - 2] - 1 + int64_t(samples[at - 1] - 1) * 30011;
    const size_t resumed = DiskAudio::FirstSound(samples, at);
    ASSERT_LT(resumed, samples.size());
    const int64_t firstAfter = samples[resumed] - 1 + int64_t(samples[resumed + 1] - 1) * 30011;
    EXPECT_EQ(firstAfter, resumeByte / 4);
    EXPECT_NEAR(double(firstAfter), double(lastBeforePause + 1), 8.0);

    // Play while playing, and Play after Stop, start at 0.
    StartSound("again.raw");
    std::unique_ptr<Music> again = Open(PatternFormat::File(400000, 2));
    again->Play();
    RunFrames(0.3);
    PatternFormat::Log().clear();
    again->Play();
    EXPECT_EQ(PatternFormat::Log().front(), "seek 0");
    again->Stop();
    EXPECT_EQ(again->GetPosition(), 0.0f);
    PatternFormat::Log().clear();
    again->Play();
    EXPECT_EQ(PatternFormat::Log().front(), "seek 0");
}

TEST_F(MusicTest, WithoutASoundServiceAMusicDoesNothing)
{
    std::unique_ptr<Music> music = Open(PatternFormat::File(1000, 2));
    ASSERT_TRUE(music->GetFormat());
    music->SetVolume(0.5f);
    music->Play();
    EXPECT_FALSE(music->IsPlaying());
    audio.Update();
    music->Pause();
    EXPECT_EQ(music->GetPosition(), 0.0f);
    music->Stop();
    EXPECT_TRUE(PatternFormat::Log().empty());
}

TEST_F(MusicTest, FileNoFormatTakesGivesAnInertMusic)
{
    StartSound("inert.raw");
    std::unique_ptr<Music> music = Open("nothing to play");
    EXPECT_FALSE(music->GetFormat());
    music->SetVolume(0.5f);
    music->Play();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetPosition(), 0.0f);
    EXPECT_EQ(counting->made, 0);
}

// A looping piece that gives nothing even right after starting again is
// taken as ended, not read for ever.
TEST_F(MusicTest, LoopingPieceWithoutDataEnds)
{
    StartSound("empty.raw");
    std::unique_ptr<Music> music = Open(PatternFormat::File(0, 2));
    music->SetLoop(true);
    music->Play();
    const std::vector<std::string> expected = {"seek 0", "read 262144 got 0", "seek 0", "read 262144 got 0"};
    EXPECT_EQ(PatternFormat::Log(), expected);
    RunFrames(1.0, [&] { return !music->IsPlaying(); });
    EXPECT_FALSE(music->IsPlaying());
}

// Three channels, frames of 6 bytes: each half of the sound's ring holds
// whole frames, so all of it plays in place, and the sound ends.
TEST_F(MusicTest, SoundOfThreeChannelsPlaysWholeAndEnds)
{
    StartSound("three.raw");
    constexpr int kFrames = 6000;
    std::vector<int16_t> samples;
    for (int f = 0; f < kFrames; ++f) {
        for (int channel = 0; channel < 3; ++channel)
            samples.push_back(PcmPattern(f, channel));
    }
    Sound sound(SoundSource{samples.data(), int(samples.size() * 2), 3, 44100, 16});
    sound.Play();
    RunFrames(10.0, [&] { return !sound.IsPlaying(); });
    EXPECT_FALSE(sound.IsPlaying());
    RunFramesFor(0.1);
    StopSound();

    const std::vector<int16_t> played = Played();
    EXPECT_TRUE(IsPattern(played, kFrames));
    for (size_t i = 2 * kFrames; i < played.size(); ++i)
        ASSERT_EQ(played[i], 0) << "sample " << i;
}

// Sound effects from memory: several at once, one looping at half volume;
// the streams go back to the pool and are lent again.
TEST_F(MusicTest, SoundsPlayTogetherAndReuseTheirStreams)
{
    StartSound("sounds.raw");
    std::vector<int16_t> blip;
    for (int f = 0; f < 3000; ++f) {
        blip.push_back(PcmPattern(f, 0));
        blip.push_back(PcmPattern(f, 1));
    }
    const std::vector<int16_t> hum(500, 1000);
    const SoundSource blipSource{blip.data(), int(blip.size() * 2), 2, 44100, 16};
    const SoundSource humSource{hum.data(), int(hum.size() * 2), 1, 44100, 16};

    Sound shot(blipSource);
    Sound background(humSource);
    background.SetLoop(true);
    background.SetVolume(0.5f);
    shot.Play();
    background.Play();
    RunFrames(10.0, [&] { return !shot.IsPlaying(); });
    EXPECT_FALSE(shot.IsPlaying());
    EXPECT_TRUE(background.IsPlaying());
    RunFramesFor(0.2);
    EXPECT_EQ(counting->made, 2);

    // One after the other, the same stream serves; two at once need two.
    for (int i = 0; i < 3; ++i) {
        shot.Play();
        RunFrames(10.0, [&] { return !shot.IsPlaying(); });
    }
    EXPECT_EQ(counting->made, 2);
    Sound second(blipSource);
    shot.Play();
    second.Play();
    EXPECT_EQ(counting->made, 3);
    background.Stop();
    RunFrames(10.0, [&] { return !shot.IsPlaying() && !second.IsPlaying(); });
    StopSound();

    // First the blip, over the hum once that has started (a device period
    // may pass between the two), then the hum alone.
    const std::vector<int16_t> played = Played();
    ASSERT_GT(played.size(), 2u * 8000);
    int humLevel = 0;
    for (size_t f = 0; f < 3000; ++f) {
        const int left = played[2 * f] - PcmPattern(int64_t(f), 0);
        const int right = played[2 * f + 1] - PcmPattern(int64_t(f), 1);
        if (left == 500 && f < 2048)
            humLevel = 500;
        ASSERT_EQ(left, humLevel) << "frame " << f;
        ASSERT_EQ(right, humLevel) << "frame " << f;
    }
    EXPECT_EQ(humLevel, 500);
    // Until the blip's next round, which began at least a frame's wait later.
    size_t humAlone = 2 * 3000;
    while (played[humAlone] == 500)
        ++humAlone;
    EXPECT_GT(humAlone, 2u * 3500);
}

} // namespace
