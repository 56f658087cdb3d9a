// Music speed, in seconds of 44100 Hz audio made per second of CPU (the
// "x real time" column of RatioReporter's audio table):
//   YmSynthesis    our YM player: a song with tones on A and B and a buzzing
//                  envelope with noise on C, to 16-bit mono. Goal: at least
//                  200 times real time. Against ModplugRender.
//   ModplugRender  libmodplug rendering a 4-channel module, stereo: an anchor.
//   OggDecode      libvorbisfile decoding a stereo Ogg Vorbis file: an anchor.
// and the frame cost of the audio with one music (that Ogg file) playing,
// against a frame of 1/60 s (the "budget" table):
//   AudioUpdate        Audio::Update once a frame, the play cursor moving a
//                      frame's worth each time: the average frame.
//   AudioUpdateRefill  the cursor moving half the ring each time, so that
//                      every Update refills a half: the frame that does it.
// The play cursor is the benchmark's own, as no real device could keep to
// it; the module and the YM song are made here, the Ogg file by sox and oggenc.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "audio/Audio.h"
#include "audio/AudioFormat.h"
#include "audio/AudioFormat_MOD.h"
#include "audio/AudioFormat_OGG.h"
#include "audio/Music.h"
#include "audio/YmPlayer.h"
#include "platform/Platform.h"
#include "platform/Platform_Sound.h"
#include "platform/Platform_Sound_SoundStream.h"
#include "support/ModFiles.h"
#include "support/TempDirectory.h"
#include "support/YmFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;

std::string YmSong()
{
    std::vector<YmFiles::Frame> frames;
    for (int f = 0; f < 500; ++f) {
        YmFiles::Frame frame = YmFiles::Silent();
        frame[0] = uint8_t(100 + f % 50); // A: 1.1 to 1.7 kHz
        frame[2] = uint8_t(f % 200);      // B: from 490 Hz down
        frame[3] = 1;
        frame[4] = 200;             // C: 625 Hz under the envelope
        frame[6] = uint8_t(f % 32); // noise
        frame[7] = 0x18 & ~0x20;    // tones on A, B, C; noise on C
        frame[8] = 15;
        frame[9] = 12;
        frame[10] = 0x10;
        frame[11] = 18; // a buzzing envelope, 434 Hz
        frame[13] = f % 25 == 0 ? 0x0C : 0xFF;
        frames.push_back(frame);
    }
    return YmFiles::Dump(frames);
}

// The minimal module with notes on all four channels every other row.
std::string FourChannelModule()
{
    std::string module = MinimalModule();
    constexpr size_t kPattern = 1084;
    for (int row = 0; row < 64; row += 2) {
        for (int channel = 0; channel < 4; ++channel) {
            const int period = 214 + 30 * channel + (row % 16) * 4;
            char* cell = &module[kPattern + size_t(row * 4 + channel) * 4];
            cell[0] = char(period >> 8);
            cell[1] = char(period & 0xFF);
            cell[2] = char(0x10);
        }
    }
    return module;
}

// 10 s of stereo sound made by sox and oggenc, or empty without them.
const std::string& OggFile()
{
    static const std::string file = [] {
        TempDirectory dir;
        const std::string command = "cd '" + dir.Root().string() +
            "' && sox -n -r 44100 -c 2 -b 16 music.wav synth 10 sine 220 sine 330 tremolo 5 vol 0.5 "
            "&& oggenc -Q -q 3 -o music.ogg music.wav";
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? dir.ReadFile("music.ogg")
                                                                        : std::string();
    }();
    return file;
}

// An asset over bytes held by the benchmark.
class BytesAsset {
public:
    explicit BytesAsset(const std::string& bytes)
    {
        buffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
        buffer.size = int32_t(bytes.size());
    }
    Asset& Get() { return asset; }

private:
    StaticBuffer buffer;
    Asset asset{&buffer};
};

// Renders a second of audio per iteration, starting again at the end.
void Render(benchmark::State& state, AudioFormat& format)
{
    const int frameBytes = format.GetChannels() * 2;
    std::vector<uint8_t> pcm(size_t(kSampleRate * frameBytes));
    for (auto _ : state) {
        if (format.CopySoundChunk(pcm.data(), int(pcm.size())) < int(pcm.size()))
            format.SetPosition(0);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetItemsProcessed(state.iterations() * kSampleRate);
}

void YmSynthesis(benchmark::State& state)
{
    const std::string song = YmSong();
    YmPlayer player;
    player.Load(reinterpret_cast<const uint8_t*>(song.data()), song.size());
    player.SetLoop(true);
    std::vector<int16_t> samples(kSampleRate);
    for (auto _ : state) {
        player.Compute(samples.data(), kSampleRate);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * kSampleRate);
    state.SetLabel("audio peer=ModplugRender");
}
BENCHMARK(YmSynthesis)->Unit(benchmark::kMillisecond);

void ModplugRender(benchmark::State& state)
{
    const std::string module = FourChannelModule();
    BytesAsset asset(module);
    std::unique_ptr<AudioFormat> format(AudioFormat_MOD::Create(asset.Get()));
    Render(state, *format);
    state.SetLabel("audio");
}
BENCHMARK(ModplugRender)->Unit(benchmark::kMillisecond);

void OggDecode(benchmark::State& state)
{
    if (OggFile().empty()) {
        state.SkipWithError("sox and oggenc could not make the Ogg file");
        return;
    }
    BytesAsset asset(OggFile());
    std::unique_ptr<AudioFormat> format(AudioFormat_OGG::Create(asset.Get()));
    Render(state, *format);
    state.SetLabel("audio");
}
BENCHMARK(OggDecode)->Unit(benchmark::kMillisecond);

// A stream whose play cursor the benchmark moves; what is written is copied
// into its ring, as a device's stream would take it.
class CursorStream : public Platform_Sound_SoundStream {
public:
    CursorStream(int channelCount, int sampleRate, int bitsPerSample, int size)
        : ring(size_t(size))
        , channels(channelCount)
        , frequency(sampleRate)
        , bits(bitsPerSample)
    { }
    int GetChannels() override { return channels; }
    int GetFrequency() override { return frequency; }
    int GetBitsPerSample() override { return bits; }
    int GetBufferSize() override { return int(ring.size()); }
    void Play() override { }
    void Stop() override { }
    int GetPosition() override { return cursor; }
    void SetPosition(int position) override { cursor = position; }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override { }
    void ClearData(int offset, int size) override { std::memset(ring.data() + offset, 0, size_t(size)); }
    void WriteData(int offset, const void* data, int size) override
    {
        std::memcpy(ring.data() + offset, data, size_t(size));
    }

    void Advance(int bytes) { cursor = (cursor + bytes) % int(ring.size()); }

private:
    std::vector<uint8_t> ring;
    int channels;
    int frequency;
    int bits;
    int cursor = 0;
};

class CursorSound : public Platform_Sound {
public:
    Platform_Sound_SoundStream* CreateSoundStream(int channels, int frequency, int bits, int size) override
    {
        last = new CursorStream(channels, frequency, bits, size);
        return last;
    }
    CursorStream* last = nullptr;
};

// Audio::Update with the looping Ogg music playing, the cursor moving by
// step bytes before each frame.
void UpdateFrames(benchmark::State& state, int step)
{
    if (OggFile().empty()) {
        state.SkipWithError("sox and oggenc could not make the Ogg file");
        return;
    }
    // Registered once; the registry keeps it to the end of the process.
    static CursorSound* const sound = [] {
        CursorSound* service = new CursorSound;
        Platform::SetPlatform_Sound(service);
        return service;
    }();
    AudioFormat::Register(AudioFormat_OGG::Test, AudioFormat_OGG::Create);
    Audio audio;
    BytesAsset asset(OggFile());
    Music music(asset.Get());
    music.SetLoop(true);
    music.Play();
    for (auto _ : state) {
        sound->last->Advance(step);
        audio.Update();
    }
    state.SetLabel("budget");
}

void AudioUpdate(benchmark::State& state)
{
    UpdateFrames(state, kSampleRate * 4 / 60);
}
BENCHMARK(AudioUpdate);

void AudioUpdateRefill(benchmark::State& state)
{
    UpdateFrames(state, Audio::kMusicHalfSize);
}
BENCHMARK(AudioUpdateRefill)->Unit(benchmark::kMillisecond);

} // namespace
