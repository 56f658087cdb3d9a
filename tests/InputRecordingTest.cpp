#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "app/InputRecorder.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "platform/Platform.h"
#include "support/BackendFileSystem.h"
#include "support/ByteWriter.h"
#include "support/MemoryAsset.h"
#include "support/RecordingOS.h"
#include "support/TempDirectory.h"

namespace {

InputFrame MakeFrame(std::initializer_list<int> keysDown, float x, float y)
{
    InputFrame frame;
    for (int key : keysDown)
        frame.keys[key] = 1;
    frame.cursorX = x;
    frame.cursorY = y;
    return frame;
}

void ExpectSameFrame(const InputFrame& actual, const InputFrame& expected)
{
    EXPECT_EQ(std::memcmp(actual.keys, expected.keys, sizeof(actual.keys)), 0);
    EXPECT_EQ(actual.cursorX, expected.cursorX);
    EXPECT_EQ(actual.cursorY, expected.cursorY);
}

// The bytes of a recording, built field by field as the format describes.
std::string RecordingBytes(uint32_t version, uint32_t seed, uint32_t count, int framesWritten)
{
    ByteWriter file;
    file.Text("QBBINPUT").Int32(int32_t(version)).Int32(int32_t(seed)).Int32(int32_t(count));
    uint8_t frame[InputRecording::kFrameSize];
    for (int i = 0; i <= framesWritten; ++i) {
        InputRecording::EncodeFrame(MakeFrame({88}, float(i), 2), frame);
        file.bytes.append(reinterpret_cast<const char*>(frame), sizeof(frame));
    }
    return file.bytes;
}

class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
    }
    void TearDown() override { Platform::Shutdown(); }

    RecordingOS* os = nullptr;
    TempDirectory directory;
};

TEST_F(InputRecordingTest, ARecordedRunPlaysBackFrameForFrame)
{
    const std::string path = directory / "run.rec";
    const InputFrame before = MakeFrame({27}, -1, -1);
    const InputFrame frames[] = {
        MakeFrame({}, 10.5f, 20.25f),
        MakeFrame({1, 88}, 313, 521),
        MakeFrame({0, 67, 123, 254}, -3, 700),
    };
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Start(path.c_str(), 0xDEADBEEF, before));
        for (const InputFrame& frame : frames)
            recorder.Record(frame);
        EXPECT_EQ(recorder.GetFrameCount(), std::size(frames));
    } // finished by its destructor
    EXPECT_EQ(directory.ReadFile("run.rec").size(),
              size_t(InputRecording::kHeaderSize + (std::size(frames) + 1) * InputRecording::kFrameSize));

    InputReplay replay;
    ASSERT_TRUE(replay.Load(path.c_str()));
    EXPECT_EQ(replay.GetSeed(), 0xDEADBEEFu);
    ASSERT_EQ(replay.GetFrameCount(), std::size(frames));
    ExpectSameFrame(replay.GetFrameBefore(), before);
    InputFrame previous;
    InputFrame current;
    const InputFrame* expectedPrevious = &before;
    for (const InputFrame& expected : frames) {
        ASSERT_TRUE(replay.Next(previous, current));
        ExpectSameFrame(previous, *expectedPrevious);
        ExpectSameFrame(current, expected);
        expectedPrevious = &expected;
    }
    EXPECT_TRUE(replay.IsFinished());
    EXPECT_FALSE(replay.Next(previous, current));
    EXPECT_TRUE(os->debugLines.empty());
}

TEST_F(InputRecordingTest, BrokenRecordingsAreRefusedWithTheirReason)
{
    auto damaged = [](std::string bytes, size_t offset, uint8_t value) {
        bytes[offset] = char(value);
        return bytes;
    };
    auto withCursor = [](std::string bytes, float x) {
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof(bits));
        const size_t offset = InputRecording::kHeaderSize + InputRecording::kFrameSize + 32;
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = char(uint8_t(bits >> (8 * i)));
        return bytes;
    };
    const std::string good = RecordingBytes(1, 7, 3, 3);
    const size_t firstFrameKeys = InputRecording::kHeaderSize + InputRecording::kFrameSize;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"cut in the header",
         good.substr(0, 12),
         "it is cut short: its header takes 20 bytes, the file has 12"},
        {"cut in the magic", good.substr(0, 5), "it is cut short: its header takes 20 bytes, the file has 5"},
        {"another magic", damaged(good, 0, 'X'), "it is not a recording of input"},
        {"a later version", RecordingBytes(2, 7, 3, 3), "its version 2 is not known"},
        {"cut in a frame",
         good.substr(0, good.size() - 5),
         "it is cut short: 3 frames take 180 bytes, the file has 175"},
        {"a frame missing",
         RecordingBytes(1, 7, 4, 3),
         "it is cut short: 4 frames take 220 bytes, the file has 180"},
        {"bytes after the frames", good + "x", "it is damaged: 3 frames take 180 bytes, the file has 181"},
        {"an absurd frame count",
         RecordingBytes(1, 7, 0xFFFFFFFF, 0),
         "its 4294967295 frames are more than a recording may hold"},
        {"the unused key bit", damaged(good, firstFrameKeys + 31, 0x80), "its frame 1 is damaged"},
        {"a cursor that is no number", withCursor(good, std::nanf("")), "its frame 1 is damaged"},
        {"an endless cursor",
         withCursor(good, std::numeric_limits<float>::infinity()),
         "its frame 1 is damaged"},
        {"a cursor far off", withCursor(good, 3e7f), "its frame 1 is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        os->debugLines.clear();
        MemoryAsset asset(c.bytes);
        InputReplay replay;
        EXPECT_FALSE(replay.Load(asset.Get(), "broken.rec"));
        EXPECT_EQ(replay.GetFrameCount(), 0u);
        EXPECT_TRUE(replay.IsFinished());
        ASSERT_EQ(os->debugLines.size(), 1u);
        EXPECT_EQ(os->debugLines[0],
                  std::string("Replay broken.rec: ") + c.reason + "; the game runs without it\n");
    }

    os->debugLines.clear();
    InputReplay missing;
    EXPECT_FALSE(missing.Load((directory / "nothing.rec").c_str()));
    ASSERT_EQ(os->debugLines.size(), 1u);
    EXPECT_NE(os->debugLines[0].find(": there is no such file; the game runs without it"), std::string::npos)
        << os->debugLines[0];
}

TEST_F(InputRecordingTest, ARecordingThatCannotBeWrittenSaysSo)
{
    InputRecorder recorder;
    const std::string path = directory / "no/such/folder/run.rec";
    EXPECT_FALSE(recorder.Start(path.c_str(), 1, InputFrame()));
    EXPECT_FALSE(recorder.IsRecording());
    recorder.Record(InputFrame()); // nothing to write to: ignored
    ASSERT_EQ(os->debugLines.size(), 1u);
    EXPECT_EQ(os->debugLines[0],
              "Recording " + path + ": the file cannot be written; the run is not recorded\n");
}

} // namespace
