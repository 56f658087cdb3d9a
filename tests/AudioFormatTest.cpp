// The three music formats through the registry, as the engine opens files:
// Ogg Vorbis made by sox and oggenc and checked against oggdec, YM files
// written here and packed by jlha, tracker modules written here or taken
// from a Debian game's data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/Asset.h"
#include "audio/AudioFormat.h"
#include "audio/AudioFormat_OGG.h"
#include "audio/AudioFormat_YM.h"
#include "audio/MusicDecoders.h"
#include "platform/Platform.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/HostShell.h"
#include "tests/support/ModFiles.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/YmFiles.h"

namespace {

// Installs a RecordingOS and a BackendFileSystem as the platform and registers the music decoders,
// so AudioFormat::Create can pick a format for a file in the temporary directory; TearDown shuts
// the platform down again.
class AudioFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
        RegisterMusicDecoders();
    }

    void TearDown() override { Platform::Shutdown(); }

    // Runs a shell command in the test's directory.
    bool Run(const std::string& command)
    {
        // The directory is quoted for the shell and all output is dropped; success means the
        // command ended with status 0.
        return HostShell::Run("cd '" + HostShell::Path(dir.Root()) + "' && " + command +
                              " >/dev/null 2>&1") == 0;
    }

    std::unique_ptr<AudioFormat> Open(const std::string& name)
    {
        // Create returns null when no registered format takes the asset, which
        // NoFormatTakesOtherFiles relies on.
        Asset asset{Filename((dir / name).c_str())};
        return std::unique_ptr<AudioFormat>(AudioFormat::Create(asset));
    }

    // Reads count bytes, or to the end when count is -1.
    static std::string Read(AudioFormat& format, int count = -1)
    {
        std::string bytes;
        std::vector<char> chunk(65536);
        // Asks for at most 64 KiB per call and stops at the first short chunk, which marks the
        // end; a negative result adds nothing. With count 4000 a single call asks for 4000.
        while (count < 0 || int(bytes.size()) < count) {
            const int wanted =
                count < 0 ? int(chunk.size()) : std::min(int(chunk.size()), count - int(bytes.size()));
            const int got = format.CopySoundChunk(chunk.data(), wanted);
            bytes.append(chunk.data(), size_t(got > 0 ? got : 0));
            if (got < wanted)
                break;
        }
        return bytes;
    }

    // Zero crossings per second of one channel of 16-bit samples.
    static double Frequency(const std::string& pcm, int channels, int channel)
    {
        int crossings = 0;
        // The frame count is the byte count / 2 / channels; the sample of channel c in frame f
        // starts at byte (f * channels + c) * 2 and is little-endian.
        const size_t frames = pcm.size() / 2 / size_t(channels);
        int16_t previous = 0;
        for (size_t f = 0; f < frames; ++f) {
            const size_t at = (f * size_t(channels) + size_t(channel)) * 2;
            const int16_t sample = int16_t(uint16_t(uint8_t(pcm[at]) | uint8_t(pcm[at + 1]) << 8));
            crossings += f > 0 && (previous < 0) != (sample < 0);
            previous = sample;
        }
        // A sine crosses zero twice a cycle, and the duration assumes 44100 frames a second: 880
        // crossings over one second give 440.
        return crossings / 2.0 / (double(frames) / 44100);
    }

    RecordingOS* os = nullptr;
    TempDirectory dir;
};

// The signed 16-bit samples of raw PCM, and back.
std::vector<int> Samples(const std::string& pcm)
{
    // Reads little-endian signed 16-bit samples; Pcm writes them back in the same order, low byte
    // first.
    std::vector<int> samples(pcm.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(pcm[2 * i]) | uint8_t(pcm[2 * i + 1]) << 8));
    return samples;
}

std::string Pcm(const std::vector<int>& samples)
{
    std::string pcm;
    for (int sample : samples) {
        pcm += char(uint8_t(uint16_t(sample)));
        pcm += char(uint8_t(uint16_t(sample) >> 8));
    }
    return pcm;
}

// Whether the decoder gave oggdec's samples: the same bytes. libvorbis built
// for Windows rounds a few samples (about one in 10000) the other way from
// Linux's, so there each sample may lie one step off oggdec's.
bool SameAsOggdec(const std::string& decoded, const std::string& reference)
{
#if defined(_WIN32)
    // On Windows the lengths must still match exactly, while each sample may differ by at most 1.
    if (decoded.size() != reference.size())
        return false;
    const std::vector<int> ours = Samples(decoded);
    const std::vector<int> theirs = Samples(reference);
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] - theirs[i] > 1 || theirs[i] - ours[i] > 1)
            return false;
    }
    return true;
#else
    return decoded == reference;
#endif
}

// A sox argument line, and the channels and rate the decoder must report for it.
struct OggCase {
    const char* name;
    const char* sox;
    int channels;
    int frequency;
};

TEST_F(AudioFormatTest, OggDecodesAsOggdecDoesAndSeeks)
{
    const OggCase cases[] = {
        {"mono 44100 Hz", "-r 44100 -c 1 -b 16 tone.wav synth 0.5 sine 440", 1, 44100},
        {"stereo 22050 Hz", "-r 22050 -c 2 -b 16 tone.wav synth 0.7 sine 440 sine 660", 2, 22050},
    };
    for (const OggCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(std::string("sox -n ") + c.sox));
        // oggdec -R writes the raw samples that serve as the reference for the decoder's bytes.
        ASSERT_TRUE(Run("oggenc -Q -q 0 -o tone.ogg tone.wav && oggdec -Q -R -o tone.raw tone.ogg"));
        const std::string reference = dir.ReadFile("tone.raw");
        std::unique_ptr<AudioFormat> format = Open("tone.ogg");
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetChannels(), c.channels);
        EXPECT_EQ(format->GetFrequency(), c.frequency);
        EXPECT_EQ(format->GetBitsPerSample(), 16);
        // GetSize counts decoded bytes, which must equal oggdec's output length.
        EXPECT_EQ(format->GetSize(), int(reference.size()));
        EXPECT_TRUE(SameAsOggdec(Read(*format), reference));
        EXPECT_EQ(format->GetPosition(), int(reference.size()));

        // Half the length, rounded down to a whole frame of 2 bytes a channel: for stereo, 10002
        // bytes give 5001 / 4 * 4 = 5000.
        const int middle = int(reference.size()) / 2 / (2 * c.channels) * (2 * c.channels);
        format->SetPosition(middle);
        EXPECT_EQ(format->GetPosition(), middle);
        EXPECT_TRUE(SameAsOggdec(Read(*format, 4000), reference.substr(size_t(middle), 4000)));
    }
}

// A chain whose second link differs from its first in channels and rate is
// delivered whole in the first link's layout. Mono 22050 Hz, then stereo
// 44100 Hz: each frame of the second link is the mean of its two channels
// at every other frame. Stereo 44100 Hz, then mono 22050 Hz: the mono frame
// on both sides, with a frame halfway between each two, the last one held.
TEST_F(AudioFormatTest, ChainedLinksComeInTheFirstLinksLayout)
{
    // Sox lines for the two links, and the channels and rate the whole chain is reported with,
    // which are those of the first link.
    struct ChainCase {
        const char* first;
        const char* second;
        int channels;
        int frequency;
    };
    const ChainCase cases[] = {
        {"-r 22050 -c 1 -b 16 a.wav synth 0.6 sine 440",
         "-r 44100 -c 2 -b 16 b.wav synth 0.8 sine 300 sine 500",
         1,
         22050},
        {"-r 44100 -c 2 -b 16 a.wav synth 0.6 sine 300 sine 500",
         "-r 22050 -c 1 -b 16 b.wav synth 0.8 sine 440",
         2,
         44100},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(Run(std::string("sox -n ") + c.first + " && sox -n " + c.second));
        ASSERT_TRUE(Run("oggenc -Q -q 0 -o a.ogg a.wav && oggenc -Q -q 0 -o b.ogg b.wav && "
                        "oggdec -Q -R -o a.raw a.ogg && oggdec -Q -R -o b.raw b.ogg"));
        // Two Ogg streams laid end to end form the chain.
        dir.WriteFile("chain.ogg", dir.ReadFile("a.ogg") + dir.ReadFile("b.ogg"));
        const std::vector<int> second = Samples(dir.ReadFile("b.raw"));
        std::vector<int> converted;
        if (c.channels == 1) {
            // second holds stereo samples; f runs over frame indices in steps of 2, and 2 * f and
            // 2 * f + 1 are that frame's two channels.
            for (size_t f = 0; f < second.size() / 2; f += 2)
                converted.push_back((second[2 * f] + second[2 * f + 1]) / 2);
        } else {
            for (size_t f = 0; f < second.size(); ++f) {
                const int next = f + 1 < second.size() ? second[f + 1] : second[f];
                // Each mono sample makes two stereo frames, itself and then the point halfway to
                // the next sample: 100 followed by 200 gives 100, 100, 150, 150.
                const int between = second[f] + (next - second[f]) / 2;
                converted.insert(converted.end(), {second[f], second[f], between, between});
            }
        }
        const std::string expected = dir.ReadFile("a.raw") + Pcm(converted);

        std::unique_ptr<AudioFormat> format = Open("chain.ogg");
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetChannels(), c.channels);
        EXPECT_EQ(format->GetFrequency(), c.frequency);
        EXPECT_EQ(format->GetSize(), int(expected.size()));
        EXPECT_TRUE(SameAsOggdec(Read(*format), expected));
        EXPECT_EQ(format->GetPosition(), int(expected.size()));

        const int frameBytes = 2 * c.channels;
        // Subtracting half the converted bytes lands halfway into the second link, rounded down to
        // a whole frame.
        const int intoSecond = int(expected.size() - Pcm(converted).size() / 2) / frameBytes * frameBytes;
        format->SetPosition(intoSecond);
        EXPECT_EQ(format->GetPosition(), intoSecond);
        EXPECT_TRUE(SameAsOggdec(Read(*format, 4000), expected.substr(size_t(intoSecond), 4000)));
    }
}

// A page with a broken checksum is dropped: the decoder reports a hole,
// which is skipped, and the samples after it come out whole and in step.
TEST_F(AudioFormatTest, OggSkipsADamagedPage)
{
    // Three seconds of noise yield enough pages that one can be spoiled with data on both sides of
    // it.
    ASSERT_TRUE(Run("sox -n -r 44100 -c 2 -b 16 noise.wav synth 3 pinknoise vol 0.3"));
    ASSERT_TRUE(Run("oggenc -Q -q 2 -o noise.ogg noise.wav && oggdec -Q -R -o noise.raw noise.ogg"));
    const std::string reference = dir.ReadFile("noise.raw");
    std::string ogg = dir.ReadFile("noise.ogg");
    std::vector<size_t> pages;
    // Records where each "OggS" capture pattern begins.
    for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4))
        pages.push_back(at);
    ASSERT_GE(pages.size(), 7u);
    // Flips 40 bytes inside the sixth page, spoiling its checksum.
    for (size_t i = 100; i < 140; ++i)
        ogg[pages[5] + i] = char(ogg[pages[5] + i] ^ 0x55);
    dir.WriteFile("damaged.ogg", ogg);

    std::unique_ptr<AudioFormat> format = Open("damaged.ogg");
    ASSERT_TRUE(format);
    const std::string decoded = Read(*format);
    // The dropped page shortens the output, but by less than half.
    EXPECT_LT(decoded.size(), reference.size());
    EXPECT_GT(decoded.size(), reference.size() / 2);
    // Only whole stereo frames of 4 bytes come out.
    EXPECT_EQ(decoded.size() % 4, 0u);
    const size_t tail = 20000;
    // The last 20000 bytes match the reference's last ones, so the samples after the hole are in
    // step; the first 20000 match as well.
    EXPECT_TRUE(
        SameAsOggdec(decoded.substr(decoded.size() - tail), reference.substr(reference.size() - tail)));
    EXPECT_TRUE(SameAsOggdec(decoded.substr(0, 20000), reference.substr(0, 20000)));
}

TEST_F(AudioFormatTest, OggNeedsPageVersionZeroAndADecodableStream)
{
    // The capture pattern followed by a version byte of 1 must be refused by the Ogg test.
    dir.WriteFile("version1.ogg", std::string("OggS\x01", 5) + std::string(100, 'x'));
    Asset version1{Filename((dir / "version1.ogg").c_str())};
    EXPECT_FALSE(AudioFormat_OGG::Test(version1));

    // With version 0 a format is still made, but the rest cannot be decoded: size and channels are
    // 0, no bytes come out and a seek leaves the position at 0.
    dir.WriteFile("broken.ogg", std::string("OggS\0", 5) + std::string(3000, 'x'));
    std::unique_ptr<AudioFormat> broken = Open("broken.ogg");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->GetSize(), 0);
    EXPECT_EQ(broken->GetChannels(), 0);
    char buffer[256];
    EXPECT_EQ(broken->CopySoundChunk(buffer, 256), 0);
    broken->SetPosition(1000);
    EXPECT_EQ(broken->GetPosition(), 0);
}

// 100 frames at 50 Hz: 2 seconds of 44100 Hz mono, 176400 bytes.
TEST_F(AudioFormatTest, YmPlaysRawAndPackedFilesAndLoops)
{
    // The same 100 frames are written as a raw dump, packed with -lh5- and stored with -lh0-;
    // bytes 2 to 6 of each archive name the method, which the asserts check.
    const std::vector<YmFiles::Frame> frames = YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 100);
    dir.WriteFile("raw.ym", YmFiles::Dump(frames));
    const std::string packed = YmFiles::PackLh5(dir, YmFiles::WithHeader(frames));
    ASSERT_EQ(packed.substr(2, 5), "-lh5-");
    dir.WriteFile("packed.ym", packed);
    const std::string stored = YmFiles::PackLha(dir, YmFiles::WithHeader(frames), "a0z");
    ASSERT_EQ(stored.substr(2, 5), "-lh0-");
    dir.WriteFile("stored.ym", stored);
    for (const char* name : {"raw.ym", "packed.ym", "stored.ym"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<AudioFormat> format = Open(name);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetChannels(), 1);
        EXPECT_EQ(format->GetFrequency(), 44100);
        // 2 seconds of 44100 Hz mono at 2 bytes a sample: 2 * 44100 * 2 = 176400.
        EXPECT_EQ(format->GetSize(), 176400);
        const std::string second = Read(*format, 88200);
        EXPECT_EQ(format->GetPosition(), 88200);
        // Skipping 8820 bytes, a tenth of a second, leaves the rest of the first second to
        // measure.
        EXPECT_NEAR(Frequency(second.substr(8820), 1, 0), 440.1, 2.0);
        // 44100 bytes is half a second into the song.
        format->SetPosition(44100);
        EXPECT_EQ(format->GetPosition(), 44100);
        // The song loops: three more seconds come whole.
        EXPECT_EQ(Read(*format, 3 * 88200).size(), 3u * 88200);
    }
}

// A case name for the trace, the file's bytes and the single debug line expected when it is
// opened.
struct BrokenYmCase {
    const char* name;
    std::string file;
    const char* line;
};

TEST_F(AudioFormatTest, UnreadableYmFilesGiveNoDataAndSayWhy)
{
    const std::vector<YmFiles::Frame> frames = YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 100);
    std::string damaged = YmFiles::PackLh5(dir, YmFiles::Dump(frames));
    ASSERT_EQ(damaged.substr(2, 5), "-lh5-");
    // Flips 8 bytes in the middle of the packed data.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 8; ++i)
        damaged[i] = char(damaged[i] ^ 0xA5);
    const std::vector<BrokenYmCase> cases = {
        {"damaged packed data", damaged, "YM file could not be loaded: packed data corrupt\n"},
        {"a packed YM4",
         YmFiles::PackLh5(dir, "YM4!LeOnArD!" + std::string(400, '\0')),
         "YM file could not be loaded: YM4 files are not supported\n"},
        {"a cut dump",
         "YM3!" + std::string(10, '\0'),
         "YM file could not be loaded: YM file holds no frames\n"},
    };
    for (const BrokenYmCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.WriteFile("broken.ym", c.file);
        // Clears the log so only this Open's line is compared.
        os->debugLines.clear();
        std::unique_ptr<AudioFormat> format = Open("broken.ym");
        // A format is still made for each broken file, but it reports no size or position and
        // yields no bytes.
        ASSERT_TRUE(format);
        EXPECT_EQ(os->debugLines, std::vector<std::string>{c.line});
        EXPECT_EQ(format->GetSize(), 0);
        EXPECT_EQ(format->GetPosition(), 0);
        char buffer[100];
        EXPECT_EQ(format->CopySoundChunk(buffer, 100), 0);
    }
}

TEST_F(AudioFormatTest, ModulesRenderAtTheirNotesPitchAndEnd)
{
    dir.WriteFile("tiny.mod", MinimalModule());
    std::unique_ptr<AudioFormat> format = Open("tiny.mod");
    ASSERT_TRUE(format);
    // 2 channels of 16-bit samples at 44100 Hz make 176400 bytes a second, the unit of the checks
    // below.
    EXPECT_EQ(format->GetChannels(), 2);
    EXPECT_EQ(format->GetFrequency(), 44100);
    EXPECT_EQ(format->GetBitsPerSample(), 16);
    // libmodplug counts the length in whole seconds.
    EXPECT_NEAR(format->GetSize() / 176400.0, 7.68, 1.0);
    const std::string second = Read(*format, 176400);
    EXPECT_EQ(format->GetPosition(), 176400);
    // Zero crossings of the first channel over the first second.
    EXPECT_NEAR(Frequency(second, 2, 0), 518.0, 10.0);
    const std::string rest = Read(*format);
    EXPECT_EQ(format->GetPosition(), int(176400 + rest.size()));
    // The length actually played may differ from GetSize by up to one second.
    EXPECT_NEAR(format->GetPosition(), format->GetSize(), 176400);
    char buffer[64];
    // Once played out, no further bytes come.
    EXPECT_EQ(format->CopySoundChunk(buffer, 64), 0);
}

// Modules from a Debian game's data (njam, GPL-2+), fetched once per build
// tree; skipped when the package cannot be had.
TEST_F(AudioFormatTest, ModulesFromAGameAreTakenAndPlay)
{
    // The build supplies the download cache; the fetch is skipped when the folder is already
    // unpacked, else the package is downloaded and unpacked with dpkg -x.
    const std::string cache = QUIBB_TEST_DOWNLOADS_DIR;
    const std::string folder = cache + "/njam-data/usr/share/games/njam/data";
    const std::string fetch = "mkdir -p '" + HostShell::Path(cache) + "' && cd '" + HostShell::Path(cache) +
        "' && ( [ -d njam-data ] || " +
        "( apt-get download njam-data && dpkg -x njam-data_*.deb njam-data ) ) >/dev/null 2>&1";
    if (HostShell::Run(fetch) != 0)
        GTEST_SKIP() << "njam-data could not be fetched from Debian";
    for (const char* name : {"dali.xm", "ritam.s3m"}) {
        SCOPED_TRACE(name);
        Asset asset{Filename((folder + "/" + name).c_str())};
        // Neither the Ogg test nor the YM test takes these files, so Create must hand them to
        // another format.
        ASSERT_FALSE(AudioFormat_OGG::Test(asset));
        ASSERT_FALSE(AudioFormat_YM::Test(asset));
        std::unique_ptr<AudioFormat> format(AudioFormat::Create(asset));
        ASSERT_TRUE(format);
        // Each module lasts over a minute.
        EXPECT_GT(format->GetSize(), 176400 * 60);
        const std::string start = Read(*format, 176400);
        // The first second holds at least one nonzero byte, so it is not silence.
        EXPECT_NE(start.find_first_not_of('\0'), std::string::npos);
        // libmodplug seeks to the order position of that time.
        format->SetPosition(30 * 176400);
        EXPECT_EQ(format->GetPosition(), 30 * 176400);
        const std::string rest = Read(*format);
        // What remains after 30 seconds must match the reported length less 30 seconds, within two
        // seconds.
        EXPECT_NEAR(rest.size() / 176400.0, format->GetSize() / 176400.0 - 30, 2.0);
    }
}

TEST_F(AudioFormatTest, NoFormatTakesOtherFiles)
{
    dir.WriteFile("notes.txt", "Not music, only a few words about it.\n");
    dir.WriteFile("empty.ogg", "");
    // Text, an empty file with an Ogg extension and a missing file all give null.
    EXPECT_FALSE(Open("notes.txt"));
    EXPECT_FALSE(Open("empty.ogg"));
    EXPECT_FALSE(Open("missing.ogg"));
}

} // namespace
