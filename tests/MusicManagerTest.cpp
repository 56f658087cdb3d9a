// The music manager's fades and its queued and cross-faded changes of
// music, through the real sound service: stream volumes on SDL's dummy
// driver, and what a fade sounds like on its disk driver.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "audio/Audio.h"
#include "audio/MusicManager.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "platform/sdl/Platform_SDL_Sound.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/PatternFormat.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/YmFiles.h"

namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        PatternFormat::Register();
        dir.WriteFile("a.pattern", PatternFormat::File(1000000, 2));
        dir.WriteFile("b.pattern", PatternFormat::File(2000000, 2));
    }

    void StartSound()
    {
        Platform::SetPlatform_Sound(new Platform_SDL_Sound(os));
        audio = std::make_unique<Audio>();
        manager = std::make_unique<MusicManager>();
        PatternFormat::Log().clear();
    }

    void TearDown() override
    {
        manager.reset();
        audio.reset();
        Platform::Shutdown();
    }

    Filename File(const char* name) const { return Filename((dir / name).c_str()); }

    // Frames of 1/60 s for the given time.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            manager->Update(1.0f / 60);
            audio->Update();
        }
    }

    float Volume() { return manager->GetCurrentMusic()->GetVolume(); }

    bool Logged(const std::string& line) const
    {
        for (const std::string& logged : PatternFormat::Log()) {
            if (logged == line)
                return true;
        }
        return false;
    }

    RecordingOS* os = nullptr;
    TempDirectory dir;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<MusicManager> manager;
};

TEST_F(MusicManagerTest, PlayingTheSameAgainDoesNothingAndOtherSettingsRestart)
{
    StartSound();
    manager->Play(File("a.pattern"), true, 1.0f);
    Music* first = manager->GetCurrentMusic();
    ASSERT_TRUE(first);
    manager->Play(File("A.PATTERN"), true, 1.0f);
    EXPECT_EQ(manager->GetCurrentMusic(), first);
    EXPECT_FALSE(Logged("close 1000000"));

    manager->Play(File("a.pattern"), true, 0.5f);
    EXPECT_TRUE(Logged("close 1000000"));
    EXPECT_EQ(Volume(), 0.5f);
    PatternFormat::Log().clear();
    manager->Play(File("a.pattern"), false, 0.5f);
    EXPECT_TRUE(Logged("close 1000000"));
}

TEST_F(MusicManagerTest, FadeInRisesToTheVolume)
{
    StartSound();
    manager->Play(File("a.pattern"), true, 0.8f, 1.0f);
    EXPECT_EQ(Volume(), 0.0f);
    Frames(30);
    EXPECT_NEAR(Volume(), 0.4f, 1e-5);
    Frames(29);
    EXPECT_LT(Volume(), 0.8f);
    // The fade ends on the first frame whose time exceeds it.
    Frames(2);
    EXPECT_EQ(Volume(), 0.8f);

    // Stopping at once during a fade-in stops the music.
    manager->Play(File("b.pattern"), true, 1.0f, 1.0f);
    Frames(10);
    manager->Stop(0.0f);
    EXPECT_FALSE(manager->GetCurrentMusic());
    EXPECT_TRUE(Logged("close 2000000"));
    manager->Stop(0.0f);
    Frames(10);
    EXPECT_FALSE(manager->GetCurrentMusic());
}

TEST_F(MusicManagerTest, FadeOutStopsWhereAPlayOfTheSameMusicFindsIt)
{
    StartSound();
    manager->Play(File("a.pattern"), true, 1.0f);
    manager->Stop(2.0f);
    Frames(60);
    EXPECT_NEAR(Volume(), 0.5f, 1e-5);
    manager->Play(File("a.pattern"), true, 1.0f);
    Frames(120);
    EXPECT_NEAR(Volume(), 0.5f, 1e-5);
    EXPECT_FALSE(Logged("close 1000000"));

    // A second Stop with a fade does not start the fade again.
    manager->Stop(2.0f);
    Frames(60);
    manager->Stop(2.0f);
    Frames(30);
    EXPECT_NEAR(Volume(), 0.25f, 1e-5);
    Frames(31);
    EXPECT_FALSE(manager->GetCurrentMusic());
    EXPECT_TRUE(Logged("close 1000000"));
}

TEST_F(MusicManagerTest, NextMusicStartsWhenTheFadeOutEnds)
{
    StartSound();
    manager->Play(File("a.pattern"), true, 1.0f);
    manager->PlayNext(File("b.pattern"), true, 0.6f, 1.0f, 0.5f);
    Frames(30);
    EXPECT_NEAR(Volume(), 0.5f, 1e-5);
    // Asking again for the queued music changes nothing.
    manager->Play(File("b.pattern"), true, 0.6f);
    Frames(29);
    EXPECT_FALSE(Logged("close 1000000"));
    Frames(2);
    EXPECT_TRUE(Logged("close 1000000"));
    ASSERT_TRUE(manager->GetCurrentMusic());
    EXPECT_EQ(manager->GetCurrentMusic()->GetFormat()->GetSize(), 2000000 * 4);
    EXPECT_LT(Volume(), 0.6f * 2 / 30);
    Frames(15);
    EXPECT_NEAR(Volume(), 0.3f, 0.6f / 30);
    Frames(16);
    EXPECT_EQ(Volume(), 0.6f);
}

TEST_F(MusicManagerTest, CrossFadeMovesFromOneMusicToTheNext)
{
    StartSound();
    manager->Play(File("a.pattern"), true, 0.8f);
    Music* before = manager->GetCurrentMusic();
    manager->CrossFade(File("b.pattern"), true, 0.8f, 2.0f);
    Music* after = manager->GetCurrentMusic();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->GetVolume(), 0.0f);
    EXPECT_TRUE(before->IsPlaying());
    Frames(60);
    EXPECT_NEAR(after->GetVolume(), 0.4f, 1e-5);
    EXPECT_NEAR(before->GetVolume(), 0.4f, 1e-5);
    Frames(60);
    EXPECT_FALSE(Logged("close 1000000"));
    Frames(1);
    EXPECT_TRUE(Logged("close 1000000"));
    EXPECT_EQ(after->GetVolume(), 0.8f);
    EXPECT_EQ(manager->GetCurrentMusic(), after);
}

// The application makes the managers, registers the formats and moves the
// music on with every frame's step.
TEST_F(MusicManagerTest, ApplicationPlaysMusicFilesFrameByFrame)
{
    Platform::SetPlatform_Sound(new Platform_SDL_Sound(os));
    dir.WriteFile("song.ym", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 100)));
    Application application("Wooplume");
    MusicManager* music = MusicManager::GetInstance();
    music->Play(File("song.ym"), true, 0.8f, 1.0f);
    ASSERT_TRUE(music->GetCurrentMusic());
    AudioFormat* format = music->GetCurrentMusic()->GetFormat();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetChannels(), 1);
    EXPECT_EQ(format->GetSize(), 176400);
    application.Update(0.5f);
    EXPECT_NEAR(music->GetCurrentMusic()->GetVolume(), 0.4f, 1e-6);
    music->Stop(0.0f);
}

// Played on the disk driver in real time, a music held at one level rises
// to 0.8 of it over the second of its fade-in, and stays there.
TEST_F(MusicManagerTest, FadeInIsHeard)
{
    DiskAudio disk(dir / "fade.raw");
    dir.WriteFile("level.pattern", PatternFormat::File(1000000, 2, 20000));
    StartSound();
    // The frames' time is the time played, so that the fade runs on the
    // same clock as the file, however slowly the driver goes.
    uintmax_t previous = disk.Size();
    const size_t played = size_t(previous / 2);
    manager->Play(File("level.pattern"), true, 0.8f, 1.0f);
    const uintmax_t end = previous + uintmax_t(1.6 * 176400);
    while (previous < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const uintmax_t now = disk.Size();
        manager->Update(float(now - previous) / 176400);
        audio->Update();
        previous = now;
    }
    TearDown();

    // 20000 at the stream's gain of 0.8, 52428 / 65536.
    const int full = 20000 * 52428 >> 16;
    const std::vector<int16_t> samples = disk.Samples();
    auto seconds = [&](size_t sample) { return (double(sample) - double(played)) / 2 / 44100; };
    // Rising, never ahead of the fade's straight line from the moment of Play
    // (behind it where the machine held a frame up), up to the full level
    // after one second.
    size_t reached = DiskAudio::FirstSound(samples);
    while (reached < samples.size() && samples[reached] != full) {
        ASSERT_LE(samples[reached], samples[reached + 2]) << "sample " << reached;
        ASSERT_LE(samples[reached] / 20000.0, 0.8 * seconds(reached) + 0.03) << "sample " << reached;
        reached += 2;
    }
    ASSERT_LT(reached, samples.size());
    EXPECT_GT(seconds(reached), 0.97);
    EXPECT_LT(seconds(reached), 1.3);
    for (size_t i = reached; i < samples.size() - 2 * 4410; ++i)
        ASSERT_EQ(samples[i], full) << "sample " << i;
}

} // namespace
