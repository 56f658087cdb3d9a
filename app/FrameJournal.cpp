#include "app/FrameJournal.h"

#include "app/FrameTime.h"
#include "app/InputManager.h"
#include "core/Diagnostics.h"
#include "core/StringHelpers.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"

namespace {

constexpr int kKeyEscape = 27;
constexpr float kFixedStep = 1.0f / 60.0f;
// A fast replay shows a frame after each tenth of a second of running.
constexpr float kFastPresentInterval = 0.1f;

} // namespace

FrameJournal::FrameJournal(const char* commandLine)
{
    ReadOptions(commandLine);
    InputManager* input = InputManager::GetInstance();
    InputFrame before = input->GetFrame();
    escapeWasDown = before.keys[kKeyEscape] != 0;
    if (!replayPath.empty() && replay.Load(replayPath.c_str())) {
        replaying = replay.GetFrameCount() > 0;
        seed = replay.GetSeed();
        before = replay.GetFrameBefore();
        DebugText("Replay %s: %u frames\n", replayPath.c_str(), unsigned(replay.GetFrameCount()));
    } else {
        seed = SeedFromClock();
    }
    if (fast && !replaying)
        DebugText("-fast: there is no replay to run fast\n");
    if (!recordPath.empty() && recorder.Start(recordPath.c_str(), seed, before))
        DebugText("Recording %s\n", recordPath.c_str());
}

// Tokens are separated by runs of spaces; options are compared without
// regard to case, file names taken as written.
void FrameJournal::ReadOptions(const char* commandLine)
{
    std::string line(commandLine ? commandLine : "");
    std::string* pathWanted = nullptr;
    const char* optionWanting = nullptr;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string token = line.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;
        if (pathWanted) {
            *pathWanted = token;
            pathWanted = nullptr;
        } else if (StrICmp(token.c_str(), "-record") == 0) {
            pathWanted = &recordPath;
            optionWanting = "-record";
        } else if (StrICmp(token.c_str(), "-replay") == 0) {
            pathWanted = &replayPath;
            optionWanting = "-replay";
        } else if (StrICmp(token.c_str(), "-fast") == 0) {
            fast = true;
        }
    }
    if (pathWanted)
        DebugText("%s: a file name must follow it\n", optionWanting);
}

// The calendar time to the second, mixed with the fraction of a second the
// time service has run, so that two runs started within one second differ.
uint32_t FrameJournal::SeedFromClock()
{
    Platform_Time* time = Platform::GetPlatform_Time();
    if (!time)
        return 0;
    const DateTime now = time->GetDateTime(true);
    uint32_t seconds = uint32_t(now.year) * 366u + uint32_t(now.month) * 31u + now.day;
    seconds = ((seconds * 24u + now.hour) * 60u + now.minute) * 60u + now.second;
    const float running = time->GetTime();
    return seconds * 2654435761u ^ uint32_t((running - float(int(running))) * 1e6f);
}

float FrameJournal::TimeStep(FrameTime& frameTime)
{
    if (replaying || recorder.IsRecording())
        return kFixedStep;
    return frameTime.Update();
}

void FrameJournal::ApplyInput(InputManager& input)
{
    if (replaying) {
        const bool escapeDown = input.IsKeyDown(kKeyEscape);
        InputFrame previous;
        InputFrame current;
        replay.Next(previous, current);
        if (escapeDown && !escapeWasDown) {
            previous.keys[kKeyEscape] = 0;
            current.keys[kKeyEscape] = 1;
        }
        escapeWasDown = escapeDown;
        input.SetFrame(previous, current);
        if (replay.IsFinished()) {
            replaying = false;
            DebugText("Replay %s: ended after %u frames; the keyboard and mouse take over\n",
                      replayPath.c_str(),
                      unsigned(replay.GetFrameCount()));
        }
    }
    recorder.Record(input.GetFrame());
}

// The interval is counted from the end of the last frame shown, so that the
// time a presentation takes (waiting for the display, sleeping without the
// focus) is never taken for running time.
bool FrameJournal::ShouldPresent()
{
    Platform_Time* time = Platform::GetPlatform_Time();
    if (!fast || !replaying || !time)
        return true;
    const float now = time->GetTime();
    if (runningSince < 0)
        runningSince = now;
    if (now - runningSince < kFastPresentInterval)
        return false;
    runningSince = -1;
    return true;
}
