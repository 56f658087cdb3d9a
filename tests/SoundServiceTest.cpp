// The sound service on SDL: the choice of technology and its fall-back, and
// what the device really plays, read back from SDL's disk audio driver.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/Platform_Sound_SoundStream.h"
#include "platform/sdl/Platform_SDL_Sound.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/PcmPattern.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"

namespace {

void Wait(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class SoundServiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        sound.reset();
        Platform::Shutdown();
    }

    void Start(const std::string& commandLine)
    {
        os = new CommandLineOS(commandLine);
        Platform::SetPlatform_OS(os);
        sound = std::make_unique<Platform_SDL_Sound>(os);
    }

    std::unique_ptr<Platform_Sound_SoundStream> Stream(int channels, int frequency, int bits, int size)
    {
        return std::unique_ptr<Platform_Sound_SoundStream>(
            sound->CreateSoundStream(channels, frequency, bits, size));
    }

    bool Logged(const std::string& line) const
    {
        for (const std::string& logged : os->debugLines) {
            if (logged.rfind(line, 0) == 0)
                return true;
        }
        return false;
    }

    // Frames of the pattern as interleaved samples.
    static std::vector<int16_t> Pattern(int frames, int channels, int64_t first = 0)
    {
        std::vector<int16_t> samples;
        for (int64_t f = first; f < first + frames; ++f) {
            for (int c = 0; c < channels; ++c)
                samples.push_back(PcmPattern(f, c));
        }
        return samples;
    }

    CommandLineOS* os = nullptr;
    std::unique_ptr<Platform_SDL_Sound> sound;
    TempDirectory dir;
};

struct OptionCase {
    const char* commandLine;
    int technology;
};

TEST_F(SoundServiceTest, OptionsChooseTheTechnology)
{
    const OptionCase cases[] = {
        {"", 0},
        {"-window", 0},
        {"-forcewmm", 1},
        {"-window -ForceWMM", 1},
        {"-nosound", 2},
        {"-NOSOUND -forcewmm", 2},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        DiskAudio disk(dir / "options.raw");
        Start(c.commandLine);
        EXPECT_EQ(sound->GetTechnologyIndex(), c.technology);
        EXPECT_FALSE(Logged("Method failed"));
        std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, 16384);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetBufferSize(), 16384);
        stream->Play();
        // The silent stream's position never moves; the others' do.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(c.technology == 2 ? 200 : 2000);
        while (stream->GetPosition() == 0 && std::chrono::steady_clock::now() < deadline)
            Wait(0.01);
        EXPECT_EQ(stream->GetPosition() == 0, c.technology == 2);
        stream.reset();
        TearDown();
    }
}

// SDL's dummy driver opens one device at a time: a second service finds the
// device taken, and queued devices cannot open one either, so it falls back
// on silence. Queued devices that do set up still refuse a stream in a
// format no device takes, which says so and stays silent.
TEST_F(SoundServiceTest, FallsBackOnSilenceWhenNoDeviceOpens)
{
    Start("");
    ASSERT_EQ(sound->GetTechnologyIndex(), 0);
    {
        Platform_SDL_Sound second(os);
        EXPECT_EQ(second.GetTechnologyIndex(), 2);
        EXPECT_TRUE(Logged("Couldn't open audio device: "));
        EXPECT_TRUE(Logged("Method failed for technology 0, falling back on technology 1\n"));
        EXPECT_TRUE(Logged("Method failed for technology 1, falling back on technology 2\n"));
    }
    TearDown();

    Start("-forcewmm");
    ASSERT_EQ(sound->GetTechnologyIndex(), 1);
    std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 12, 262144);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(Logged("Couldn't open wave device\n"));
    stream->Play();
    EXPECT_EQ(stream->GetPosition(), 65536);
}

TEST_F(SoundServiceTest, FallsBackToSilenceWithoutAnAudioDriver)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Start("");
    EXPECT_EQ(sound->GetTechnologyIndex(), 2);
    const std::vector<std::string> expected = {
        "Method failed for technology 0, falling back on technology 1\n",
        "Method failed for technology 1, falling back on technology 2\n",
    };
    std::vector<std::string> fallBacks;
    for (const std::string& line : os->debugLines) {
        if (line.rfind("Method failed", 0) == 0)
            fallBacks.push_back(line);
    }
    EXPECT_EQ(fallBacks, expected);
    EXPECT_TRUE(Logged("SDL_InitSubSystem(SDL_INIT_AUDIO) failed: "));
}

struct StreamCase {
    const char* name;
    int channels;
    int frequency;
    int bits;
    float volume;
};

// Each stream loops its ring: the device plays it converted to 44100 Hz
// stereo 16-bit, scaled by the volume.
TEST_F(SoundServiceTest, DeviceStreamsLoopTheirRingConvertedToTheDevice)
{
    const StreamCase cases[] = {
        {"stereo 16-bit at the device's rate", 2, 44100, 16, 1.0f},
        {"mono 16-bit at half volume", 1, 44100, 16, 0.5f},
        {"mono 8-bit at half the rate", 1, 22050, 8, 1.0f},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        DiskAudio disk(dir / (std::string(c.name) + ".raw"));
        Start("");
        ASSERT_EQ(sound->GetTechnologyIndex(), 0);
        constexpr int kFrames = 4000;
        const int frameBytes = c.channels * c.bits / 8;
        std::unique_ptr<Platform_Sound_SoundStream> stream =
            Stream(c.channels, c.frequency, c.bits, kFrames * frameBytes);
        // The ring: the pattern, or for 8-bit a ramp that never reaches silence.
        std::vector<uint8_t> ring(size_t(kFrames * frameBytes));
        const std::vector<int16_t> pattern = Pattern(kFrames, c.channels, 100);
        for (size_t i = 0; i < ring.size(); ++i) {
            if (c.bits == 8)
                ring[i] = uint8_t(129 + i % 120);
            else
                ring[i] = uint8_t(i % 2 ? uint16_t(pattern[i / 2]) >> 8 : uint16_t(pattern[i / 2]));
        }
        stream->WriteData(0, ring.data(), int(ring.size()));
        stream->SetVolume(c.volume);
        EXPECT_EQ(stream->GetVolume(), c.volume);
        const size_t outputFrames = size_t(kFrames) * 44100 / size_t(c.frequency);
        stream->Play();
        // Twice round the ring, and what the device had played before.
        ASSERT_TRUE(disk.WaitForSize(disk.Size() + 2 * 4 * outputFrames + 16384));
        stream.reset();
        TearDown();

        const std::vector<int16_t> played = disk.Samples();
        const size_t start = DiskAudio::FirstSound(played);
        ASSERT_GE(played.size(), start + 2 * 2 * outputFrames);
        for (size_t f = 0; f < 2 * outputFrames; ++f) {
            const size_t source = f * size_t(c.frequency) / 44100 % kFrames;
            int32_t left, right;
            if (c.bits == 8) {
                // Every other output frame lies halfway between two samples.
                const int32_t a = (int32_t(ring[source]) - 128) * 256;
                const int32_t b = (int32_t(ring[(source + 1) % kFrames]) - 128) * 256;
                left = right = f % 2 ? a + (b - a) / 2 : a;
            } else {
                left = pattern[source * size_t(c.channels)];
                right = pattern[source * size_t(c.channels) + size_t(c.channels - 1)];
                left = int32_t(left * c.volume);
                right = int32_t(right * c.volume);
            }
            ASSERT_EQ(played[start + 2 * f], left) << "frame " << f;
            ASSERT_EQ(played[start + 2 * f + 1], right) << "frame " << f;
        }
    }
}

TEST_F(SoundServiceTest, DeviceMixesStreamsWithSaturationAndSilencesVolumeZero)
{
    DiskAudio disk(dir / "mix.raw");
    Start("");
    const std::vector<int16_t> loud(2048, 20000);
    const std::vector<int16_t> quiet(2048, -5000);
    std::unique_ptr<Platform_Sound_SoundStream> a = Stream(1, 44100, 16, 4096);
    std::unique_ptr<Platform_Sound_SoundStream> b = Stream(1, 44100, 16, 4096);
    std::unique_ptr<Platform_Sound_SoundStream> c = Stream(1, 44100, 16, 4096);
    a->WriteData(0, loud.data(), 4096);
    b->WriteData(0, loud.data(), 4096);
    c->WriteData(0, quiet.data(), 4096);
    c->SetVolume(0.0f);
    EXPECT_EQ(c->GetVolume(), 0.0f);
    a->Play();
    b->Play();
    c->Play();
    ASSERT_TRUE(disk.WaitForSize(disk.Size() + 4 * 8820 + 16384));
    b->Stop();
    c->SetVolume(1.0f);
    ASSERT_TRUE(disk.WaitForSize(disk.Size() + 4 * 8820 + 16384));
    a.reset();
    b.reset();
    c.reset();
    TearDown();

    const std::vector<int16_t> played = disk.Samples();
    int saturated = 0;
    int mixed = 0;
    for (int16_t sample : played) {
        saturated += sample == 32767;
        mixed += sample == 15000;
        ASSERT_TRUE(sample == 0 || sample == 32767 || sample == 20000 || sample == 15000) << sample;
    }
    EXPECT_GT(saturated, 2 * 4410);
    EXPECT_GT(mixed, 2 * 4410);
}

// Writes that run past the end wrap to the start, as a locked DirectSound
// buffer's second part; writes that cannot be placed are refused.
TEST_F(SoundServiceTest, WritesPastTheEndWrapAndOthersAreRefused)
{
    DiskAudio disk(dir / "wrap.raw");
    Start("");
    std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, 4096);
    const std::vector<int16_t> pattern = Pattern(250, 2);
    stream->WriteData(4096 - 144, pattern.data(), 1000);
    EXPECT_EQ(os->debugLines.back(), "Sound buffer out of range\n");
    os->debugLines.clear();
    stream->WriteData(4096, pattern.data(), 4);
    stream->WriteData(-4, pattern.data(), 4);
    stream->WriteData(0, pattern.data(), 4100);
    stream->ClearData(0, 5000);
    EXPECT_EQ(os->debugLines, std::vector<std::string>(4, "Couldn't lock sound buffer\n"));
    stream->SetPosition(4096 - 144);
    EXPECT_EQ(stream->GetPosition(), 4096 - 144);
    stream->Play();
    ASSERT_TRUE(disk.WaitForSize(disk.Size() + 4096 + 16384));
    stream->Stop();
    const int stopped = stream->GetPosition();
    Wait(0.1);
    EXPECT_EQ(stream->GetPosition(), stopped);
    stream.reset();
    TearDown();

    const std::vector<int16_t> played = disk.Samples();
    const size_t start = DiskAudio::FirstSound(played);
    ASSERT_GE(played.size(), start + pattern.size());
    EXPECT_TRUE(std::vector<int16_t>(played.begin() + long(start),
                                     played.begin() + long(start + pattern.size())) == pattern);
}

// The waveOut model: Play hands over 8 blocks of 8192 bytes, each frame one
// more while fewer are in flight; after running dry the stream starts again
// from its read position.
TEST_F(SoundServiceTest, QueuedStreamRefillsABlockPerFrameAndRestartsAfterRunningDry)
{
    DiskAudio disk(dir / "queue.raw");
    Start("-forcewmm");
    ASSERT_EQ(sound->GetTechnologyIndex(), 1);
    constexpr int kFrames = 65536;
    std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, kFrames * 4);
    const std::vector<int16_t> pattern = Pattern(kFrames, 2);
    stream->WriteData(0, pattern.data(), kFrames * 4);
    stream->Play();
    EXPECT_EQ(stream->GetPosition(), 8 * 8192);

    // Half a second of frames: never more than one block per frame.
    int position = stream->GetPosition();
    const auto fed = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < fed) {
        Platform::SendOsYield();
        const int now = stream->GetPosition();
        ASSERT_TRUE(now == position || now == position + 8192) << position << " then " << now;
        position = now;
        Wait(0.01);
    }
    EXPECT_GT(position, 8 * 8192);

    // Not fed, the 8 blocks in flight (0.37 s) play out, and the device's own.
    ASSERT_TRUE(disk.WaitForSize(disk.Size() + 8 * 8192 + 16384 + 8192));
    Wait(0.1);
    Platform::SendOsYield();
    EXPECT_EQ(stream->GetPosition(), position + 8 * 8192);
    ASSERT_TRUE(disk.WaitForSize(disk.Size() + 8 * 8192 + 16384));
    stream.reset();
    TearDown();

    // What played: the ring up to the read position, a gap, then on from there.
    const std::vector<int16_t> played = disk.Samples();
    const size_t start = DiskAudio::FirstSound(played);
    const size_t before = size_t(position) / 2;
    ASSERT_GE(played.size(), start + before);
    EXPECT_TRUE(std::vector<int16_t>(played.begin() + long(start), played.begin() + long(start + before)) ==
                std::vector<int16_t>(pattern.begin(), pattern.begin() + long(before)));
    EXPECT_EQ(played[start + before], 0);
    const size_t resumed = DiskAudio::FirstSound(played, start + before);
    const size_t after = 8 * 8192 / 2;
    ASSERT_GE(played.size(), resumed + after);
    EXPECT_TRUE(
        std::vector<int16_t>(played.begin() + long(resumed), played.begin() + long(resumed + after)) ==
        std::vector<int16_t>(pattern.begin() + long(before), pattern.begin() + long(before + after)));
}

} // namespace
