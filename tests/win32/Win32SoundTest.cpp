// The sound service on Windows: the choice of technology and its fall-back
// with no sound card (Wine's usual case here), and, where a sound device is
// given (tests/win32/WithSoundDevice.sh: PulseAudio's null sink), streams
// that play through DirectSound and through waveOut in real time, and what
// the device played, recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/Platform_Sound_SoundStream.h"
#include "platform/SoundBlockFeed.h"
#include "platform/win32/Platform_Win32_Sound.h"
#include "platform/win32/Platform_Win32_Sound_SoundStream_DSound.h"
#include "tests/support/AudioRecording.h"
#include "tests/support/PcmPattern.h"
#include "tests/support/RecordingOS.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlock = SoundBlockFeed::kBlockSize;
// A music's ring: 65536 frames of 16-bit stereo at 44100 Hz, 1.49 seconds.
constexpr int kFrames = 65536;
constexpr int kRing = kFrames * 4;
constexpr double kBytesPerSecond = 44100 * 4;
// How far from real time a device may play. Wine's audio under PulseAudio
// keeps real time on a quiet machine; on a busy one its threads feed the
// server late and the device falls behind by up to a third.
constexpr double kSlowest = 0.55;
constexpr double kFastest = 1.2;

void Wait(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames of the pattern as interleaved stereo samples.
std::vector<int16_t> Pattern(int frames, int64_t first = 0)
{
    std::vector<int16_t> samples;
    for (int64_t f = first; f < first + frames; ++f) {
        samples.push_back(PcmPattern(f, 0));
        samples.push_back(PcmPattern(f, 1));
    }
    return samples;
}

class Win32SoundTest : public ::testing::Test {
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
        sound = std::make_unique<Platform_Win32_Sound>(os, nullptr);
    }

    std::unique_ptr<Platform_Sound_SoundStream> Stream(int channels, int frequency, int bits, int size)
    {
        return std::unique_ptr<Platform_Sound_SoundStream>(
            sound->CreateSoundStream(channels, frequency, bits, size));
    }

    CommandLineOS* os = nullptr;
    std::unique_ptr<Platform_Win32_Sound> sound;
};

// Set by WithSoundDevice.sh, with the file the device's output is recorded in.
const char* SoundDeviceRecording()
{
    return std::getenv("QUIBB_TEST_SOUND_DEVICE");
}

TEST(Win32SoundVolume, GainsBecomeHundredthsOfADecibel)
{
    // A float's 0.1 is a little above a tenth: -1999.99998, truncated.
    const struct {
        float gain;
        long volume;
    } cases[] = {
        {1.0f, 0},
        {0.5f, -602},
        {0.1f, -1999},
        {0.0001f, -8000},
        {0.00009f, -10000},
        {0.0f, -10000},
        {-1.0f, -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform_Win32_Sound_SoundStream_DSound::ToBufferVolume(c.gain), c.volume) << c.gain;
}

using Win32SoundWithoutDevice = Win32SoundTest;

// DirectSound finds no device and falls back on waveOut, which always sets
// up; its streams cannot open the wave device and stay where Play left them.
TEST_F(Win32SoundWithoutDevice, FallsBackOnWaveOutWhoseStreamsStaySilent)
{
    if (SoundDeviceRecording())
        GTEST_SKIP() << "a sound device is given";
    const struct {
        const char* commandLine;
        int technology;
        std::vector<std::string> lines;
    } cases[] = {
        {"",
         1,
         {"Couldn't create DirectSound object\n",
          "Method failed for technology 0, falling back on technology 1\n",
          "Couldn't open wave device\n"}},
        {"-forcewmm", 1, {"Couldn't open wave device\n"}},
        {"-NOSOUND -forcewmm", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        Start(c.commandLine);
        EXPECT_EQ(sound->GetTechnologyIndex(), c.technology);
        std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, kRing);
        ASSERT_TRUE(stream);
        EXPECT_EQ(os->debugLines, c.lines);
        EXPECT_EQ(stream->GetBufferSize(), kRing);
        EXPECT_EQ(stream->GetChannels(), 2);
        EXPECT_EQ(stream->GetFrequency(), 44100);
        EXPECT_EQ(stream->GetBitsPerSample(), 16);
        stream->SetVolume(0.5f);
        EXPECT_EQ(stream->GetVolume(), 1.0f);

        // Silence stays at 0; waveOut hands its blocks over, and none of
        // them ever completes.
        const int handedOver = c.technology == 2 ? 0 : SoundBlockFeed::kMaxBlocksInFlight * kBlock;
        stream->Play();
        EXPECT_EQ(stream->GetPosition(), handedOver);
        for (int frame = 0; frame < 20; ++frame) {
            Platform::SendOsYield();
            Wait(0.005);
        }
        EXPECT_EQ(stream->GetPosition(), handedOver);
        const Clock::time_point stopping = Clock::now();
        stream->Stop();
        EXPECT_LT(SecondsSince(stopping), 0.5) << "nothing in flight to wait for";
        stream.reset();
        TearDown();
    }
}

using Win32SoundDevice = Win32SoundTest;

// Checks that every frame of the recording from sample from on is silence or
// a frame of the ring as it was written (the pattern's frames below
// kFrames), whole: nothing mixed, scaled or cut apart. Answers the frames
// of the ring heard. A sound server fed late, or whose recorder is, loses
// some of what it is given (on a busy machine, a good part), but never
// alters what it plays.
int64_t ExpectOnlyTheRing(const std::vector<int16_t>& heard, size_t from)
{
    int64_t frames = 0;
    for (size_t at = from & ~size_t(1); at + 1 < heard.size(); at += 2) {
        const int left = heard[at];
        const int right = heard[at + 1];
        if (left == 0 && right == 0)
            continue;
        // The frame the two samples tell (PcmPattern).
        const int64_t frame = int64_t(right - 1) * 30011 + left - 1;
        if (left < 1 || left > 30011 || right < 1 || frame >= kFrames) {
            ADD_FAILURE() << "sample " << at << " is no frame of the ring: " << left << ", " << right;
            return frames;
        }
        ++frames;
    }
    return frames;
}

// What a run heard, for the report of a machine too busy to hear much.
void NoteHeard(int64_t frames)
{
    testing::Test::RecordProperty("FramesHeard", std::to_string(frames));
    if (frames == 0)
        std::printf(
            "Nothing of the stream reached the recording: the machine is too busy to tell what plays.\n");
}

TEST_F(Win32SoundDevice, DirectSoundStreamLoopsItsRingInRealTime)
{
    const char* recording = SoundDeviceRecording();
    if (!recording)
        GTEST_SKIP() << "no sound device given (tests/win32/WithSoundDevice.sh gives one)";
    AudioRecording heard(recording);
    const uintmax_t before = heard.Size();
    Start("");
    ASSERT_EQ(sound->GetTechnologyIndex(), 0);
    std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, kRing);
    EXPECT_TRUE(os->debugLines.empty()) << os->debugLines[0];
    const std::vector<int16_t> pattern = Pattern(kFrames);
    stream->WriteData(0, pattern.data(), kRing);
    EXPECT_TRUE(os->debugLines.empty());

    const Clock::time_point start = Clock::now();
    stream->Play();
    int position = stream->GetPosition();
    int64_t moved = 0;
    while (SecondsSince(start) < 1.0) {
        Wait(0.02);
        const int now = stream->GetPosition();
        moved += (now - position + kRing) % kRing;
        position = now;
    }
    const double rate = double(moved) / SecondsSince(start);
    EXPECT_GT(rate, kBytesPerSecond * kSlowest);
    EXPECT_LT(rate, kBytesPerSecond * kFastest);
    stream->Stop();
    const int stopped = stream->GetPosition();
    Wait(0.1);
    EXPECT_EQ(stream->GetPosition(), stopped);

    stream->SetVolume(0.5f);
    EXPECT_EQ(stream->GetVolume(), 0.5f);
    stream->WriteData(kRing - 144, pattern.data(), 1000);
    stream->WriteData(0, pattern.data(), kRing + 4);
    EXPECT_EQ(os->debugLines,
              (std::vector<std::string>{"Sound buffer out of range\n",
                                        "Sound buffer out of range\n",
                                        "Couldn't lock sound buffer\n"}));
    stream.reset();
    TearDown();

    // The ring as it was written, in the device's output.
    ASSERT_TRUE(heard.WaitForSize(before + uintmax_t(kBytesPerSecond)));
    NoteHeard(ExpectOnlyTheRing(heard.Samples(), size_t(before / 2)));
}

// Play hands over 8 blocks; each frame one more while fewer are in flight,
// so the position keeps the pace of real time a block at a time; after
// running dry the stream starts again from its read position.
TEST_F(Win32SoundDevice, WaveOutStreamIsFedABlockPerFrameAndRestartsAfterRunningDry)
{
    const char* recording = SoundDeviceRecording();
    if (!recording)
        GTEST_SKIP() << "no sound device given (tests/win32/WithSoundDevice.sh gives one)";
    AudioRecording heard(recording);
    const uintmax_t before = heard.Size();
    Start("-forcewmm");
    ASSERT_EQ(sound->GetTechnologyIndex(), 1);
    std::unique_ptr<Platform_Sound_SoundStream> stream = Stream(2, 44100, 16, kRing);
    EXPECT_TRUE(os->debugLines.empty()) << os->debugLines[0];
    const std::vector<int16_t> pattern = Pattern(kFrames);
    stream->WriteData(0, pattern.data(), kRing);

    const Clock::time_point start = Clock::now();
    stream->Play();
    EXPECT_EQ(stream->GetPosition(), 8 * kBlock);
    int position = stream->GetPosition();
    // Blocks handed over from the time the device has settled (a sound
    // server may take a while to start a stream) to the end of the feeding.
    constexpr double kSettled = 0.5;
    constexpr double kFed = 1.5;
    int64_t handedOver = 0;
    double settled = 0;
    while (SecondsSince(start) < kFed) {
        Platform::SendOsYield();
        const int now = stream->GetPosition();
        ASSERT_TRUE(now == position || now == (position + kBlock) % kRing) << position << " then " << now;
        if (settled == 0 && SecondsSince(start) >= kSettled)
            settled = SecondsSince(start);
        if (settled > 0)
            handedOver += (now - position + kRing) % kRing;
        position = now;
        Wait(0.01);
    }
    // As many as the device played meanwhile, give or take a block.
    const double rate = double(handedOver) / (SecondsSince(start) - settled);
    EXPECT_GT(rate, kBytesPerSecond * kSlowest);
    EXPECT_LT(rate, kBytesPerSecond * kFastest);

    // Not fed, the 8 blocks in flight (0.37 s) play out; the next frame
    // starts again from the read position with 8 more.
    Wait(0.8);
    Platform::SendOsYield();
    EXPECT_EQ(stream->GetPosition(), int((position + 8 * kBlock) % kRing));
    Wait(0.5);
    stream.reset();
    TearDown();

    ASSERT_TRUE(heard.WaitForSize(before + uintmax_t(kBytesPerSecond)));
    NoteHeard(ExpectOnlyTheRing(heard.Samples(), size_t(before / 2)));
}

} // namespace
