#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ResourceManager.h"
#include "game/cGame.h"
#include "game/cModeManager.h"
#include "game/cPlayMode.h"
#include "game/cStartupMode.h"
#include "render/Bitmap_16bit.h"
#include "render/Rgb565.h"
#include "render/SpriteSystem.h"
#include "support/GameFixture.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kKeyEscape = 27;
constexpr float kSixtieth = 1.0f / 60.0f;

// The game as the program runs it: one update of the mode manager a frame.
class GameModesTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        cGame::Create(folder, 1);
        modes = cGame::GetInstance()->GetModeManager();
        splash = static_cast<cStartupMode*>(modes->GetMode(cModeManager::kStartupMode));
        play = static_cast<cPlayMode*>(modes->GetMode(cModeManager::kPlayMode));
    }
    void TearDown() override
    {
        cGame::Destroy();
        GameFixture::TearDown();
    }

    void Frame(float step, std::initializer_list<int> keys = {})
    {
        Hold(keys);
        modes->Update(step);
    }

    cModeManager* modes = nullptr;
    cStartupMode* splash = nullptr;
    cPlayMode* play = nullptr;
};

TEST_F(GameModesTest, TheSplashComesFirstAndHandsOverAfterThreeSeconds)
{
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kNoMode);
    EXPECT_FALSE(splash->IsLoaded());
    Frame(kStep);
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kStartupMode);
    EXPECT_TRUE(splash->IsLoaded() && splash->IsActive());
    EXPECT_FALSE(play->IsLoaded());

    // 192 steps of 1/64 s make exactly 3 s, which is not yet past 3 s.
    for (int frame = 1; frame < 192; ++frame)
        Frame(kStep);
    EXPECT_EQ(splash->GetTime(), 3.0f);
    Frame(kStep); // past 3 s: the conversation is asked for
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kStartupMode);
    Frame(kStep);
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kPlayMode);
    EXPECT_FALSE(splash->IsLoaded() || splash->IsActive()) << "left and unloaded";
    EXPECT_TRUE(play->IsLoaded() && play->IsActive());
    EXPECT_FALSE(modes->HasQuit());
}

TEST_F(GameModesTest, AClickOnTheFirstFrameSkipsTheSplash)
{
    Frame(kSixtieth, {kLeftButton});
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kStartupMode);
    Frame(kSixtieth);
    EXPECT_EQ(modes->GetCurrentMode(), cModeManager::kPlayMode);
}

TEST_F(GameModesTest, EscapeEndsTheGameInTheFrameItIsPressed)
{
    for (int mode : {cModeManager::kStartupMode, cModeManager::kPlayMode}) {
        SCOPED_TRACE(mode);
        cGame::Create(folder, 1);
        modes = cGame::GetInstance()->GetModeManager();
        Frame(kSixtieth, {mode == cModeManager::kPlayMode ? kLeftButton : 0});
        Frame(kSixtieth);
        ASSERT_EQ(modes->GetCurrentMode(), mode);
        EXPECT_FALSE(modes->HasQuit());
        Frame(kSixtieth, {kKeyEscape});
        EXPECT_TRUE(modes->HasQuit());
    }
}

// The references the resource manager counts on the file's strip, this look
// included: it loads the strip (reading it anew if no one holds it).
int References(const std::string& file)
{
    BitmapStripRef handle;
    LoadBitmapStrip(file.c_str(), handle, 1, Transformation_None);
    const int count = ResourceManager::GetInstance()->GetRefCount(handle.GetStrip());
    ReleaseBitmapStrip(handle);
    return count;
}

// Each picture is held once while its mode is loaded, and let go of when the
// mode is unloaded or the game destroyed.
TEST_F(GameModesTest, ThePicturesAreHeldWhileTheirModeIsLoaded)
{
    const std::string logo = folder + "Texture/Orvanta.png";
    const std::string background = folder + "Texture/Background.png";
    const std::string font = folder + "Fonts/Font.png";
    EXPECT_EQ(References(font), 2) << "the game's font";
    Frame(kSixtieth);
    EXPECT_EQ(References(logo), 2);
    EXPECT_EQ(References(background), 1);
    Frame(kSixtieth, {kLeftButton});
    Frame(kSixtieth);
    ASSERT_EQ(modes->GetCurrentMode(), cModeManager::kPlayMode);
    EXPECT_EQ(References(logo), 1) << "the splash is unloaded";
    for (const char* picture : {"Background", "Option", "Speech1", "Speech2"})
        EXPECT_EQ(References(folder + "Texture/" + picture + ".png"), 2) << picture;
    cGame::Destroy();
    for (const char* picture : {"Background", "Option", "Speech1", "Speech2"})
        EXPECT_EQ(References(folder + "Texture/" + picture + ".png"), 1) << picture;
    EXPECT_EQ(References(font), 1);
}

// The logo fades in by 3 a second, holds, and fades out from 2 s on: at 60
// frames a second that is 0.05 a frame.
TEST_F(GameModesTest, TheLogoFadesInHoldsAndFadesOut)
{
    Frame(kSixtieth);
    for (int frame = 1; frame < 20; ++frame)
        Frame(kSixtieth);
    EXPECT_NEAR(splash->GetFade(), 1.0f, 1e-5f);
    Frame(kSixtieth);
    EXPECT_EQ(splash->GetFade(), 1.0f) << "held at 1";
    while (splash->GetTime() < 2.0f)
        Frame(kSixtieth);
    const float before = splash->GetFade();
    Frame(kSixtieth);
    EXPECT_NEAR(before - splash->GetFade(), 0.05f, 1e-6f);
}

// The logo is centred; black covers it as its fade says: half at 0.5.
TEST_F(GameModesTest, TheSplashDrawsTheLogoCentredUnderItsFade)
{
    Frame(kStep); // loaded; time and fade 3/64
    Bitmap_16bit logoOnly(626, 596);
    for (int frame = 1; frame < 64; ++frame)
        Frame(kStep);
    ASSERT_EQ(splash->GetFade(), 1.0f);
    SpriteSystem::GetInstance()->Render(&logoOnly);
    // The logo, 420 x 300, on black: its corners at (103, 148) and (522, 447).
    EXPECT_NE(logoOnly.GetPixelColor(313, 258, 0), 0) << "the spark in the ring";
    EXPECT_EQ(logoOnly.GetPixelColor(102, 300, 0), 0);
    EXPECT_EQ(logoOnly.GetPixelColor(523, 300, 0), 0);

    cGame::Destroy();
    cGame::Create(folder, 1);
    modes = cGame::GetInstance()->GetModeManager();
    splash = static_cast<cStartupMode*>(modes->GetMode(cModeManager::kStartupMode));
    Frame(1.0f / 6); // fade 3 x 1/6 = 0.5
    ASSERT_EQ(splash->GetFade(), 0.5f);
    Bitmap_16bit half(626, 596);
    SpriteSystem::GetInstance()->Render(&half);
    const uint16_t logo = logoOnly.GetPixelColor(313, 258, 0);
    EXPECT_EQ(half.GetPixelColor(313, 258, 0), Blend565(logo, 0x0000, 127));
}

// The working directory first, the source tree's data folder last; the
// first folder holding the content file, or the archive, wins.
TEST_F(GameModesTest, TheGamesFilesAreLookedForInOrder)
{
    const std::vector<std::string> folders = cGame::DataFolders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders.front(), "");
    EXPECT_EQ(folders.back(), std::string(QUIBB_GAME_DATA_DIR) + "/");

    const std::string empty = directory.Root().string() + "/Empty/";
    const std::string second = directory.Root().string() + "/Second/";
    directory.MakeDirectory("Empty");
    directory.WriteFile("Second/Honeylines.xml", "<Honeylines/>");
    std::string found = "unset";
    EXPECT_FALSE(cGame::FindDataFolder({empty}, found));
    EXPECT_EQ(found, "unset");
    ASSERT_TRUE(cGame::FindDataFolder({empty, second, folder}, found));
    EXPECT_EQ(found, second);
}

} // namespace
