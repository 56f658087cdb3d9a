#include "tools/PlayCommand.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "assets/Filename.h"
#include "audio/Audio.h"
#include "audio/AudioFormat.h"
#include "audio/Music.h"
#include "audio/MusicManager.h"
#include "platform/Platform.h"
#include "tools/QbbTool.h"
#include "tools/QbbToolOS.h"
#include "tools/ToolSound.h"
#include "tools/UnreadableReason.h"

namespace {

// A frame of the tool's own loop.
constexpr auto kFrame = std::chrono::milliseconds(10);
// What a device holds and has yet to play is a few hundredths of a second.
constexpr auto kPlayOut = std::chrono::milliseconds(250);
// Longer than anyone listens: a day.
constexpr float kMaxSeconds = 86400.0f;

// Technologies from this one on play nothing.
constexpr int kSilentTechnology = 2;

std::atomic<bool> interrupted{false};

void OnInterrupt(int)
{
    interrupted = true;
}

// A number of seconds, 0 to a day; nothing else.
bool ParseSeconds(const char* text, float& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    if (*end != 0 || !(parsed >= 0.0f && parsed <= kMaxSeconds))
        return false;
    value = parsed;
    return true;
}

// m:ss.s
void PrintTime(std::FILE* out, float seconds)
{
    const int tenths = int(std::lround(seconds * 10));
    std::fprintf(out, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
}

} // namespace

bool PlayCommand::Parse(int argc, const char* const* argv, UsageProblem& problem)
{
    if (argc < 1)
        return false;
    path = argv[0];
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--loop") == 0) {
            loop = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        float* target = std::strcmp(option, "--fade-in") == 0 ? &fadeIn
            : std::strcmp(option, "--fade-out") == 0          ? &fadeOut
            : std::strcmp(option, "--seconds") == 0           ? &seconds
                                                              : nullptr;
        if (!target) {
            problem.Unknown(option);
            return false;
        }
        if (!ParseSeconds(value, *target)) {
            problem.Wrong(option, value, "a number of seconds from 0 to 86400 is wanted");
            return false;
        }
    }
    return true;
}

int PlayCommand::Run()
{
    // Ctrl+C and SIGTERM end the playing. Caught before the sound service
    // starts, so that SDL leaves them to the tool: it would make them quit
    // events, which the tool has no window to read.
    interrupted = false;
    void (*const previousInt)(int) = std::signal(SIGINT, OnInterrupt);
    void (*const previousTerm)(int) = std::signal(SIGTERM, OnInterrupt);
    // The registry owns the service from here; the tool's shut-down ends it.
    int technology = 0;
    Platform::SetPlatform_Sound(ToolSound::Create(Platform::GetPlatform_OS(), technology));
    int result = QbbTool::kExitDone;
    {
        Audio audio;
        MusicManager music;
        os.StartCapture();
        music.Play(Filename(path), loop, 1.0f, fadeIn);
        const std::string engineText = os.EndCapture();
        Music* current = music.GetCurrentMusic();
        AudioFormat* format = current->GetFormat();
        if (!format || format->GetSize() <= 0) {
            const char* fallback =
                format ? "the file holds no music the engine can play" : "no music format reads this file";
            std::fprintf(err, "qbbtool: %s: %s\n", path, WhyNothing(engineText, fallback).c_str());
            result = QbbTool::kExitUnreadable;
        } else if (technology >= kSilentTechnology) {
            // The service's own lines have said how it fell back; the piece
            // would take its time and be heard by no one.
            std::fprintf(err, "qbbtool: %s: nothing plays: no sound device could be opened\n", path);
            result = QbbTool::kExitUnreadable;
        } else {
            const int channels = format->GetChannels();
            std::fprintf(out,
                         "%s: %d channel%s, %d Hz, %d bits, ",
                         path,
                         channels,
                         channels == 1 ? "" : "s",
                         format->GetFrequency(),
                         format->GetBitsPerSample());
            PrintTime(out, current->GetLength());
            // The tool asks for no technology: any but the first is a fall-back.
            std::fprintf(out,
                         ", playing through %s%s\n",
                         ToolSound::kTechnologyNames[technology],
                         technology > 0 ? ToolSound::kFellBack : "");
            Play(current->GetLength());
        }
        music.Stop(0.0f);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return result;
}

std::string PlayCommand::WhyNothing(const std::string& engineText, const char* fallback) const
{
    if (const char* reason = UnreadableReason(path))
        return reason;
    std::string text = engineText;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.empty())
        return fallback;
    const size_t lastLine = text.rfind('\n');
    return lastLine == std::string::npos ? text : text.substr(lastLine + 1);
}

void PlayCommand::Play(float length)
{
    MusicManager* music = MusicManager::GetInstance();
    Audio* audio = Audio::GetInstance();
    terminal = isatty(fileno(out)) != 0;

    // The end: the given time by the clock; else, played once, the piece's
    // length by its own position; else none.
    const bool timed = seconds >= 0.0f;
    const float end = timed ? seconds : loop ? -1.0f : length;
    bool fading = false;
    bool ended = false;
    float shownAt = -1.0f;
    float position = 0.0f;
    float volume = 1.0f;
    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    while (!interrupted) {
        std::this_thread::sleep_for(kFrame);
        const auto now = std::chrono::steady_clock::now();
        const float elapsed = std::chrono::duration<float>(now - start).count();
        music->Update(std::chrono::duration<float>(now - previous).count());
        audio->Update();
        Platform::SendOsYield();
        previous = now;

        Music* current = music->GetCurrentMusic();
        if (!current)
            break; // faded out
        position = current->GetPosition();
        volume = current->GetVolume();
        // A piece that loops by itself (YM) has played once at its length.
        ended = !current->IsPlaying() || (!timed && !loop && position >= length);
        if (ended)
            break;
        const float time = timed ? elapsed : position;
        if (end >= 0.0f && time >= end)
            break;
        if (end >= 0.0f && fadeOut > 0.0f && !fading && time >= end - fadeOut) {
            music->Stop(fadeOut);
            fading = true;
        }
        // In place ten times a second on a terminal, else a line a second.
        const float every = terminal ? 0.1f : 1.0f;
        if (elapsed - shownAt >= every) {
            ShowPosition(position, volume, nullptr);
            shownAt = elapsed;
        }
    }
    // A piece that ended by itself has its last bytes still in the device.
    if (ended)
        std::this_thread::sleep_for(kPlayOut);
    ShowPosition(ended ? length : position, volume, ended ? "ended at " : "stopped at ");
}

void PlayCommand::ShowPosition(float at, float volume, const char* last)
{
    if (terminal)
        std::fputs("\r", out);
    std::fputs(last ? last : "  ", out);
    PrintTime(out, at);
    if (!last)
        std::fprintf(out, "  volume %.2f", double(volume));
    std::fputs(terminal && !last ? "   " : "\n", out);
    std::fflush(out);
}
