// The game, driven by the golden replay of a whole date
// (tests/data/replays/date.rec), without a screen: frames are drawn into the
// back buffer and never presented.
//
// ConversationFrame/Options and ConversationFrame/Speech draw one frame of
// the conversation (background, meter, the two option cards with their
// labels; or the speech bubble with its line) as the frame loop draws it,
// at the moments the recording saved as "options-after" and "answer-1".
// Items are the back buffer's pixels, so RatioReporter's "x memcpy" column
// is a memcpy of the frame (BlitBench's Memcpy, which must run in the same
// run) over the conversation's frame time.
//
// ReplayedDate runs the whole date, from the splash to the purple fade,
// frame after frame; its "frames_per_second" counter is what the loop
// achieves without presenting.
//
//   build/bench/quibb_bench --benchmark_filter='Memcpy|ConversationFrame|ReplayedDate'

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/InputManager.h"
#include "app/InputReplay.h"
#include "game/cGame.h"
#include "game/cModeManager.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "render/Bitmap_16bit.h"
#include "render/SpriteSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kKeyF12 = 123;

// The program's frame loop over the replay, as game/WooplumeMain.cpp runs it.
class DateReplay {
public:
    DateReplay()
    {
        if (!Platform::GetPlatform_FileSystem())
            Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        application = std::make_unique<Application>("Wooplume");
        backBuffer = std::make_unique<BackBuffer>(cGame::kScreenWidth, cGame::kScreenHeight);
        loaded = replay.Load((std::string(QUIBB_TEST_DATA_DIR) + "/replays/date.rec").c_str());
        cGame::Create(std::string(QUIBB_GAME_DATA_DIR) + "/", replay.GetSeed());
        modes = cGame::GetInstance()->GetModeManager();
    }
    ~DateReplay()
    {
        cGame::Destroy();
        backBuffer.reset();
        application.reset();
    }

    bool IsLoaded() const { return loaded; }

    // One frame; false once the game has quit or the replay has run out.
    // The recording's F12 presses are noted, not passed on: a benchmark
    // saves no screenshots.
    bool Frame()
    {
        InputFrame previous;
        InputFrame current;
        application->Update(kStep);
        if (!replay.Next(previous, current))
            return false;
        shot = current.keys[kKeyF12] && !previous.keys[kKeyF12];
        previous.keys[kKeyF12] = current.keys[kKeyF12] = 0;
        InputManager::GetInstance()->SetFrame(previous, current);
        modes->Update(kStep);
        application->Render(kStep, *backBuffer, false);
        return !modes->HasQuit();
    }

    // Plays up to the frame of the recording's F12 press number `number`, from 1.
    bool RunToShot(int number)
    {
        while (Frame()) {
            if (shot && --number == 0)
                return true;
        }
        return false;
    }

    Bitmap* GetFrame() const { return backBuffer->GetBitmap(); }

private:
    std::unique_ptr<Application> application;
    std::unique_ptr<BackBuffer> backBuffer;
    InputReplay replay;
    bool loaded = false;
    bool shot = false;
    cModeManager* modes = nullptr;
};

// Other benchmarks of this program may keep the engine's managers alive.
bool ManagersAreFree(benchmark::State& state)
{
    if (!SpriteSystem::Exists())
        return true;
    state.SkipWithError("another benchmark holds the engine's managers: run the game's alone");
    return false;
}

void ConversationFrame(benchmark::State& state, int shot)
{
    if (!ManagersAreFree(state))
        return;
    DateReplay date;
    if (!date.IsLoaded() || !date.RunToShot(shot)) {
        state.SkipWithError("the replay does not reach that frame");
        return;
    }
    SpriteSystem* sprites = SpriteSystem::GetInstance();
    for (auto _ : state) {
        sprites->Render(date.GetFrame());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(cGame::kScreenWidth) * cGame::kScreenHeight);
    state.SetLabel("frame");
}

void ReplayedDate(benchmark::State& state)
{
    if (!ManagersAreFree(state))
        return;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto date = std::make_unique<DateReplay>();
        if (!date->IsLoaded()) {
            state.SkipWithError("the replay cannot be read");
            return;
        }
        state.ResumeTiming();
        while (date->Frame())
            ++frames;
        state.PauseTiming();
        date.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

} // namespace

// The F12 presses of the recording, counted from 1: 11 "options-after", 6 "answer-1".
BENCHMARK_CAPTURE(ConversationFrame, Options, 11);
BENCHMARK_CAPTURE(ConversationFrame, Speech, 6);
BENCHMARK(ReplayedDate)->Unit(benchmark::kMillisecond);
