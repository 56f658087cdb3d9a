// qbbtool play as a user runs it, playing into SDL's disk audio driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/ModFiles.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/YmFiles.h"

namespace {

// Fixture for the play tests. gtest builds a new one for each test, so each test gets its own
// TempDirectory. Play runs the tool in that directory, and Played reads back what SDL wrote there.
class QbbToolPlayTest : public ::testing::Test {
protected:
    // The tool with its sound going to played.raw.
    CommandResult Play(const std::string& arguments)
    {
        // The variable assignments prefix only the tool's command, so SDL in the tool uses its
        // disk driver and writes every mixed sample to played.raw, relative to the directory
        // RunCommand runs in. The arguments are pasted in unquoted, so the shell splits them into
        // the tool's options.
        return RunCommand(
            dir, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.raw '" QBBTOOL_PATH "' play " + arguments);
    }

    // Reads played.raw anew on each call, so a test that plays several times sees the file as the
    // last run left it.
    std::vector<int16_t> Played() const { return DiskAudio(dir / "played.raw").Samples(); }

    TempDirectory dir;
};

TEST_F(QbbToolPlayTest, PlaysAnOggPieceOnceAsItDecodes)
{
    // sox makes one second of a mono 330 Hz tone, oggenc encodes it, and oggdec decodes it again.
    // The expected samples are therefore what a Vorbis decoder gives, not the WAV's. Because of
    // the && chain, a missing or failing tool fails this assertion.
    ASSERT_EQ(RunCommand(dir,
                         "sox -n -r 44100 -c 1 -b 16 tone.wav synth 1 sine 330 vol 0.5 && "
                         "oggenc -Q -q 1 -o tone.ogg tone.wav && oggdec -Q -R -o tone.raw tone.ogg")
                  .code,
              0);
    const CommandResult result = Play("tone.ogg");
    EXPECT_EQ(result.code, 0) << result.err;
    // rfind(text, 0) can only match at position 0, so this checks that the output begins with the
    // details line. It is compared with 0u because rfind returns a size_t.
    EXPECT_EQ(result.out.rfind("tone.ogg: 1 channel, 44100 Hz, 16 bits, 0:01.0, playing through an SDL audio "
                               "device\n",
                               0),
              0u)
        << result.out;
    // "ended" rather than the "stopped" of a cut-short piece: the tone ran to its own end at one
    // second.
    EXPECT_NE(result.out.find("\nended at 0:01.0\n"), std::string::npos) << result.out;

    // As far as the driver wrote before the tool ended (on a busy machine it
    // may lag behind the mixing by more than the tool waits), both channels
    // play the decoded samples.
    const std::vector<int16_t> decoded = DiskAudio(dir / "tone.raw").Samples();
    const std::vector<int16_t> played = Played();
    // The decoder's output and the driver's output may each begin with a different run of leading
    // samples, so each is indexed from its own FirstSound position.
    const size_t from = DiskAudio::FirstSound(decoded);
    const size_t start = DiskAudio::FirstSound(played);
    // The played file interleaves two channels, so start + decoded.size() values hold only half
    // the tone. For 44100 decoded samples, this asks for at least 44100 played values, i.e. half a
    // second, after the first sound.
    ASSERT_GE(played.size(), start + decoded.size());
    // Mono sample i goes to stereo frame i - from, with left at start + 2*(i - from) and right
    // just after it. For example, with from 10 and start 100, sample 12 is checked at played[104]
    // and played[105]. The loop stops at the last whole frame the driver wrote.
    for (size_t i = from; i < decoded.size() && start + 2 * (i - from) + 1 < played.size(); ++i) {
        // ASSERT rather than EXPECT, so that a shifted stream stops at its first mismatch instead
        // of reporting thousands.
        ASSERT_EQ(played[start + 2 * (i - from)], decoded[i]) << "sample " << i;
        ASSERT_EQ(played[start + 2 * (i - from) + 1], decoded[i]) << "sample " << i;
    }
}

// A YM song played for 1.5 s, the last half second fading out.
TEST_F(QbbToolPlayTest, FadesOutAtTheEndOfTheTimeGiven)
{
    // 500 repeats of one tone frame, which the tool reports below as a ten-second piece.
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 100, 15), 500)));
    const CommandResult result = Play("song.ym --seconds 1.5 --fade-out 0.5");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out.rfind("song.ym: 1 channel, 44100 Hz, 16 bits, 0:10.0, playing through", 0), 0u)
        << result.out;
    EXPECT_NE(result.out.find("  volume 1.00\n"), std::string::npos) << result.out;
    // Only the whole second is pinned. "stopped" shows that the time limit cut the ten-second
    // piece short, and the tenths are left to timing.
    EXPECT_NE(result.out.find("\nstopped at 0:01."), std::string::npos) << result.out;

    // The loudest sample of each tenth of a second that sounds: steady,
    // then falling away over the last ones.
    const std::vector<int16_t> played = Played();
    // Blocks of 4410 samples, from the first sound onward. The bound at + 4410 <= size leaves out
    // a last block the driver only partly wrote.
    std::vector<int> peaks;
    for (size_t at = DiskAudio::FirstSound(played); at + 4410 <= played.size(); at += 4410) {
        int peak = 0;
        for (size_t i = at; i < at + 4410; ++i)
            peak = std::max(peak, std::abs(int(played[i])));
        peaks.push_back(peak);
    }
    // Trailing silent blocks are dropped, so that peaks.back() is the last block that still sounds
    // and not silence the driver wrote after the fade.
    while (!peaks.empty() && peaks.back() == 0)
        peaks.pop_back();
    // Eight blocks at least, so that blocks 2 and 4 and the last three are distinct and the fade
    // has blocks to fall through.
    ASSERT_GE(peaks.size(), 8u);
    // Two early blocks, well before the fade begins at one second, must agree within a twentieth
    // of block 2's peak. A peak of 8000 allows 7600 to 8400.
    EXPECT_NEAR(peaks[4], peaks[2], peaks[2] / 20);
    // The last sounding block must be below half the steady level, and no louder than the block
    // two before it, so the level ends falling.
    EXPECT_LT(peaks.back(), peaks[2] / 2);
    EXPECT_LE(peaks.back(), peaks[peaks.size() - 3]);
}

TEST_F(QbbToolPlayTest, PlaysAModuleForTheTimeGiven)
{
    dir.WriteFile("tiny.mod", MinimalModule());
    // A 0.2 s fade-in within half a second of play still leaves audible samples in played.raw.
    const CommandResult result = Play("tiny.mod --seconds 0.5 --fade-in 0.2");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out.rfind("tiny.mod: 2 channels, 44100 Hz, 16 bits, ", 0), 0u) << result.out;
    // FirstSound's index must fall inside the played samples, so something other than what it
    // skips was written.
    EXPECT_LT(DiskAudio::FirstSound(Played()), Played().size());
}

// A fixture file, and the start of the details line expected when that file's bytes arrive through
// /dev/stdin.
struct PipeCase {
    const char* file;
    const char* details;
};

// Every music format through a pipe, which gives its bytes once.
TEST_F(QbbToolPlayTest, PlaysFromAPipe)
{
    // A stereo tone this time, two sines at once, so the pipe case covers a two-channel Ogg piece.
    ASSERT_EQ(RunCommand(dir,
                         "sox -n -r 44100 -c 2 -b 16 tone.wav synth 1 sine 330 sine 440 vol 0.5 && "
                         "oggenc -Q -q 1 -o tone.ogg tone.wav")
                  .code,
              0);
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 100, 15), 500)));
    dir.WriteFile("tiny.mod", MinimalModule());
    // The name reported is the path the tool opened, /dev/stdin, not the file cat read. The
    // module's line is checked only up to its length.
    const PipeCase cases[] = {
        {"tone.ogg",
         "/dev/stdin: 2 channels, 44100 Hz, 16 bits, 0:01.0, playing through an SDL audio device\n"},
        {"song.ym",
         "/dev/stdin: 1 channel, 44100 Hz, 16 bits, 0:10.0, playing through an SDL audio device\n"},
        {"tiny.mod", "/dev/stdin: 2 channels, 44100 Hz, 16 bits, "},
    };
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(c.file);
        // cat feeds the bytes through a pipe, which cannot be rewound or reopened. The SDL
        // variables prefix only the tool, after the pipe, and --seconds 0.3 keeps each of the
        // three runs short.
        const CommandResult result =
            RunCommand(dir,
                       std::string("cat ") + c.file +
                           " | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.raw '" QBBTOOL_PATH
                           "' play /dev/stdin --seconds 0.3");
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out.rfind(c.details, 0), 0u) << result.out;
        // played.raw is rewritten by each run, so this checks each format's own output.
        EXPECT_LT(DiskAudio::FirstSound(Played()), Played().size());
    }
}

// Without any sound device the service falls back on silence: nothing would
// be heard, and the tool says so rather than play to no one.
TEST_F(QbbToolPlayTest, SaysWhenNoSoundDeviceOpens)
{
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 100, 15), 500)));
    // timeout sends TERM after 20 seconds and KILL 5 seconds later, so a tool stuck on a device
    // that never opens still ends. The status it then returns differs from the 1 expected.
    const CommandResult result =
        RunCommand(dir, "SDL_AUDIODRIVER=no-such-driver timeout -k 5 20 '" QBBTOOL_PATH "' play song.ym");
    // Exit 1, with the engine's fallback message and then the tool's own line on standard error.
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("Method failed for technology 1, falling back on technology 2\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("qbbtool: song.ym: nothing plays: no sound device could be opened\n"),
              std::string::npos)
        << result.err;
    // Nothing on standard output: the details line printed before playing never appears when no
    // device opens.
    EXPECT_EQ(result.out, "");
}

// On a machine without a sound card (here ALSA is told to use a card that
// does not exist) libasound would write each failed step of its
// configuration on standard error; only the engine's lines are there.
TEST_F(QbbToolPlayTest, WithoutASoundCardOnlyTheEngineSpeaks)
{
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 100, 15), 500)));
    // The default PCM is redefined as a hardware card that does not exist. ALSA_CONFIG_PATH makes
    // libasound read this file in place of the system's configuration.
    dir.WriteFile("asound.conf", "pcm.!default { type hw card NoSuchCard }\n");
    const CommandResult result =
        RunCommand(dir,
                   "ALSA_CONFIG_PATH='" + dir / "asound.conf" +
                       "' SDL_AUDIODRIVER=alsa timeout -k 5 20 '" QBBTOOL_PATH "' play song.ym");
    EXPECT_EQ(result.code, 1);
    // Prefixes of the only lines allowed, each matched at the start of a line.
    const char* const engineLines[] = {
        "Couldn't open audio device: ALSA: ",
        "Method failed for technology ",
        "qbbtool: song.ym: nothing plays: no sound device could be opened",
    };
    int lines = 0;
    // Splits the error text into lines. Each pass takes the text up to the next newline, or to the
    // end for a last line without one, and counts it.
    for (size_t start = 0; start < result.err.size(); ++lines) {
        const size_t end = result.err.find('\n', start);
        const std::string line = result.err.substr(start, end - start);
        // When no newline follows, start jumps to the end, which ends the loop after this last
        // line.
        start = end == std::string::npos ? result.err.size() : end + 1;
        bool engine = false;
        for (const char* prefix : engineLines)
            engine = engine || line.rfind(prefix, 0) == 0;
        EXPECT_TRUE(engine) << "not the engine's: " << line;
    }
    // Five lines in all. Any extra libasound line fails both the prefix check and this count.
    EXPECT_EQ(lines, 5) << result.err;
}

// Both end a looping piece at once. A tool that does not listen is killed
// 10 s after the signal.
TEST_F(QbbToolPlayTest, SigintAndSigtermEndItAtOnce)
{
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 100, 15), 500)));
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const auto start = std::chrono::steady_clock::now();
        // After one second, timeout sends the chosen signal, and KILL ten seconds later.
        // --preserve-status makes timeout exit with the tool's own status, so 0 means the tool
        // caught the signal and ended normally.
        const CommandResult result = RunCommand(
            dir,
            std::string(
                "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.raw timeout --preserve-status -k 10 -s ") +
                signal + " 1 '" QBBTOOL_PATH "' play song.ym --loop");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(result.code, 0) << result.err;
        // "stopped at 0:0" means the looping piece was cut within its first ten seconds.
        EXPECT_NE(result.out.find("\nstopped at 0:0"), std::string::npos) << result.out;
        // Well under the 1 + 10 seconds after which KILL would arrive, so the tool ended on the
        // signal itself.
        EXPECT_LT(seconds, 5.0);
    }
}

struct FailureCase {
    const char* arguments;
    int code;
    const char* message;
};

TEST_F(QbbToolPlayTest, UnplayableFilesAndWrongUsage)
{
    dir.WriteFile("notes.txt", "no music here\n");
    // A YM tag followed by ten zero bytes. The expected message shows the YM reader takes it and
    // finds no frames.
    dir.WriteFile("cut.ym", "YM3!" + std::string(10, '\0'));
    // An Ogg page tag with its zero byte, kept by the explicit length, and 3000 filler bytes:
    // enough for the Vorbis reader to be tried and to fail.
    dir.WriteFile("broken.ogg", std::string("OggS\0", 5) + std::string(3000, 'x'));
    // Exit 1 for files that cannot be played, and exit 2 with the usage text for wrong options and
    // values.
    const FailureCase cases[] = {
        {"missing.ogg", 1, "qbbtool: missing.ogg: No such file or directory\n"},
        {"notes.txt", 1, "qbbtool: notes.txt: no music format reads this file\n"},
        {"cut.ym", 1, "qbbtool: cut.ym: YM file could not be loaded: YM file holds no frames\n"},
        {"broken.ogg", 1, "qbbtool: broken.ogg: Ogg Vorbis file could not be opened: "},
        {"notes.txt --fade-in", 2, "qbbtool: --fade-in: a value must follow it\nusage: qbbtool"},
        {"notes.txt --seconds -1",
         2,
         "qbbtool: --seconds -1: a number of seconds from 0 to 86400 is wanted\nusage: qbbtool"},
        {"notes.txt --speed 2", 2, "qbbtool: --speed: no such option\nusage: qbbtool"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result = Play(c.arguments);
        EXPECT_EQ(result.code, c.code);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Standard output stays empty on every failure: no details line is printed before the
        // piece has opened.
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
