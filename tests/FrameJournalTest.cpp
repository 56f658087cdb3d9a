#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameJournal.h"
#include "app/FrameTime.h"
#include "app/InputManager.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "support/BackendFileSystem.h"
#include "support/RecordingOS.h"
#include "support/ScriptedInput.h"
#include "support/TempDirectory.h"

namespace {

constexpr float kSixtieth = 1.0f / 60.0f;
constexpr int kKeyX = 88;
constexpr int kKeyC = 67;
constexpr int kKeyEscape = 27;

class SteppedTime : public Platform_Time {
public:
    float now = 100;
    float GetTime() override { return now; }
    DateTime GetDateTime(bool) override { return {2024, 5, 17, 5, 21, 30, 45}; }
};

// One frame of the loop as the program runs it: the clock moves, the input
// manager reads the devices, the journal replaces or records what it read.
class FrameJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
        time = new SteppedTime;
        Platform::SetPlatform_Time(time);
        input = new ScriptedInput;
        Platform::SetPlatform_Input(input);
    }
    void TearDown() override { Platform::Shutdown(); }

    float RunFrame(FrameJournal& journal, InputManager& manager, FrameTime& frameTime,
                   float clockStep = 0.05f)
    {
        time->now += clockStep;
        const float step = journal.TimeStep(frameTime);
        manager.Update();
        journal.ApplyInput(manager);
        return step;
    }

    // Records the given frames of keys held on the scripted keyboard.
    void Record(const std::string& path, const std::vector<std::vector<int>>& frames)
    {
        InputManager manager;
        FrameJournal journal(("-window -record " + path).c_str());
        FrameTime frameTime;
        for (const auto& keys : frames) {
            for (bool& key : input->keyboard.keys)
                key = false;
            for (int key : keys)
                input->keyboard.keys[key] = true;
            EXPECT_FLOAT_EQ(RunFrame(journal, manager, frameTime), kSixtieth)
                << "a recorded run steps evenly";
        }
        for (bool& key : input->keyboard.keys)
            key = false;
    }

    RecordingOS* os = nullptr;
    SteppedTime* time = nullptr;
    ScriptedInput* input = nullptr;
    TempDirectory directory;
};

TEST_F(FrameJournalTest, AReplayPlaysTheRecordedKeysThenHandsOverToTheKeyboard)
{
    const std::string path = directory / "date.rec";
    Record(path, {{}, {kKeyX}, {kKeyX}, {}, {kKeyX}});

    InputManager manager;
    FrameJournal journal(("-replay " + path).c_str());
    EXPECT_TRUE(journal.IsReplaying());
    FrameTime frameTime;
    input->keyboard.keys[kKeyC] = true; // held all along: unseen while the replay runs
    const bool pressed[] = {false, true, false, false, true};
    for (bool expected : pressed) {
        EXPECT_FLOAT_EQ(RunFrame(journal, manager, frameTime), kSixtieth);
        EXPECT_EQ(manager.WasKeyPressed(kKeyX), expected);
        EXPECT_FALSE(manager.IsKeyDown(kKeyC));
    }
    EXPECT_FALSE(journal.IsReplaying());

    RunFrame(journal, manager, frameTime);
    EXPECT_TRUE(manager.WasKeyPressed(kKeyC)) << "the keyboard took over";
    EXPECT_TRUE(manager.WasKeyReleased(kKeyX));
    RunFrame(journal, manager, frameTime, 0.05f);
    EXPECT_NEAR(RunFrame(journal, manager, frameTime, 0.05f), 0.05f, 1e-4f) << "and the clock";
}

TEST_F(FrameJournalTest, TheReplayedRunHasTheRecordedSeed)
{
    const std::string path = directory / "seed.rec";
    uint32_t recordedSeed;
    {
        InputManager manager;
        FrameJournal journal(("-record " + path).c_str());
        recordedSeed = journal.GetSeed();
        FrameTime frameTime;
        RunFrame(journal, manager, frameTime);
    }
    time->now += 1.5f; // another moment, another seed from the clock
    InputManager manager;
    EXPECT_NE(FrameJournal("").GetSeed(), recordedSeed);
    EXPECT_EQ(FrameJournal(("-replay " + path).c_str()).GetSeed(), recordedSeed);
}

TEST_F(FrameJournalTest, EscapeOnTheKeyboardStillReachesTheGameDuringAReplay)
{
    const std::string path = directory / "long.rec";
    Record(path, std::vector<std::vector<int>>(10, std::vector<int>{}));
    InputManager manager;
    FrameJournal journal(("-replay " + path).c_str());
    FrameTime frameTime;
    RunFrame(journal, manager, frameTime);
    input->keyboard.keys[kKeyEscape] = true;
    RunFrame(journal, manager, frameTime);
    EXPECT_TRUE(manager.WasKeyPressed(kKeyEscape));
    RunFrame(journal, manager, frameTime);
    EXPECT_FALSE(manager.WasKeyPressed(kKeyEscape)) << "one press, one edge";
}

TEST_F(FrameJournalTest, WithoutAUsableReplayTheProgramRunsOnItsOwnInput)
{
    directory.WriteFile("cut.rec", "QBBINPUT\x01");
    const struct {
        std::string commandLine;
        std::string line;
    } cases[] = {
        {"-replay " + (directory / "cut.rec"),
         "Replay " + (directory / "cut.rec") +
             ": it is cut short: its header takes 20 bytes, the file has 9; the game runs without it\n"},
        {"-window -replay", "-replay: a file name must follow it\n"},
        {"-fast", "-fast: there is no replay to run fast\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        os->debugLines.clear();
        InputManager manager;
        FrameJournal journal(c.commandLine.c_str());
        EXPECT_FALSE(journal.IsReplaying());
        ASSERT_FALSE(os->debugLines.empty());
        EXPECT_EQ(os->debugLines.back(), c.line);
        FrameTime frameTime;
        RunFrame(journal, manager, frameTime);
        input->keyboard.keys[kKeyX] = true;
        EXPECT_NEAR(RunFrame(journal, manager, frameTime, 0.04f), 0.04f, 1e-4f);
        EXPECT_TRUE(manager.WasKeyPressed(kKeyX));
        input->keyboard.keys[kKeyX] = false;
    }
}

// Fast: the frames run as quickly as they can and one after each tenth of a
// second of running reaches the screen; after the replay every frame does.
TEST_F(FrameJournalTest, AFastReplayShowsOnlySomeFrames)
{
    const std::string path = directory / "fast.rec";
    Record(path, std::vector<std::vector<int>>(1000, std::vector<int>{}));
    InputManager manager;
    FrameJournal journal(("-replay " + path + " -FAST").c_str());
    FrameTime frameTime;
    int shown = 0;
    for (int frame = 0; frame < 999; ++frame) {
        RunFrame(journal, manager, frameTime, 0.001f); // a millisecond a frame
        if (journal.ShouldPresent()) {
            ++shown;
            time->now += 0.5f; // a slow screen: its time is no running time
        }
    }
    EXPECT_GE(shown, 9);
    EXPECT_LE(shown, 10);
    RunFrame(journal, manager, frameTime, 0.001f);
    EXPECT_FALSE(journal.IsReplaying());
    EXPECT_TRUE(journal.ShouldPresent());
    EXPECT_TRUE(journal.ShouldPresent());

    FrameJournal paced(("-replay " + path).c_str());
    EXPECT_TRUE(paced.ShouldPresent());
    EXPECT_TRUE(paced.ShouldPresent());
}

} // namespace
