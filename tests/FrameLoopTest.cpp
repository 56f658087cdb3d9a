#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/FrameTime.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageFormat.h"
#include "render/ImageFormat_GIF.h"
#include "render/ImageFormat_JPG.h"
#include "render/ImageFormat_PNG.h"
#include "render/ImageFormat_TGA.h"
#include "support/RecordingOS.h"

namespace {

// A clock the test moves by hand, so frame steps are exact.
class ManualTime : public Platform_Time {
public:
    float now = 0;
    float GetTime() override { return now; }
    DateTime GetDateTime(bool) override { return {}; }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Shutdown(); }
};

TEST_F(FrameLoopTest, FrameStepIsClampedToASixtiethOutsideItsRange)
{
    auto* clock = new ManualTime;
    Platform::SetPlatform_Time(clock);
    FrameTime frameTime;
    const float sixtieth = 1.0f / 60.0f;

    const struct {
        float now;
        float step;
    } frames[] = {
        {5.0f, sixtieth},  // first frame: the clock read twice, no time passed
        {5.05f, 0.05f},    // used as it is
        {5.15f, 0.1f},     // exactly 0.1 is kept
        {5.40f, sixtieth}, // a stall
        {5.40f, sixtieth}, // a clock that did not move
        {5.30f, sixtieth}, // a clock that went back
    };
    for (const auto& frame : frames) {
        clock->now = frame.now;
        EXPECT_NEAR(frameTime.Update(), frame.step, 1e-6f) << "at " << frame.now;
    }
    EXPECT_EQ(frameTime.GetFrameCount(), std::size(frames));
}

TEST_F(FrameLoopTest, WithoutATimeServiceEveryStepIsASixtieth)
{
    FrameTime frameTime;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(frameTime.Update(), 1.0f / 60.0f);
}

TEST_F(FrameLoopTest, FadeBecomesAGreyRoundedHalfToEven)
{
    GameStateManager states;
    EXPECT_EQ(Application::FadeColor(states), 0xFFFF);

    const StringId unregistered("Nowhere");
    states.SetFadeInLength(1.0f);
    states.RequestState(unregistered, 0.0f);
    states.Update(0.0f); // switches to no state and starts the fade-in
    const struct {
        float step;
        uint16_t color;
    } fadeIn[] = {
        {0.0f, 0x0000},
        {0.5f, (16 << 11) | (32 << 5) | 16}, // 15.5, 31.5, 15.5
        {0.5f, 0xFFFF},                      // at its end
    };
    for (const auto& frame : fadeIn) {
        states.Update(frame.step);
        EXPECT_EQ(Application::FadeColor(states), frame.color) << "step " << frame.step;
    }

    states.Update(0.0f); // fade-in off
    states.RequestState(unregistered, 2.0f);
    states.Update(0.5f); // a quarter of the fade-out: t = 0.75
    EXPECT_EQ(Application::FadeColor(states), (23 << 11) | (47 << 5) | 23);
}

// Members are made in the order they lie in the object and destroyed in
// reverse, so the managers' places in the application are their order.
TEST_F(FrameLoopTest, TheApplicationMakesItsManagersAndRegistersTheDecodersInOrder)
{
    Application application("Wooplume");
    const void* managers[] = {
        ArchiveManager::GetInstance(),
        InputManager::GetInstance(),
        SpriteSystem::GetInstance(),
        SpriteControllerManager::GetInstance(),
        ResourceManager::GetInstance(),
        GameStateManager::GetInstance(),
    };
    for (size_t i = 1; i < std::size(managers); ++i) {
        EXPECT_TRUE(std::less<const void*>()(managers[i - 1], managers[i])) << "manager " << i;
    }

    const ImageFormat::TestFunction decoders[] = {
        ImageFormat_TGA::Test, ImageFormat_GIF::Test, ImageFormat_JPG::Test, ImageFormat_PNG::Test};
    ASSERT_EQ(ImageFormat::GetRegisteredCount(), int(std::size(decoders)));
    for (int i = 0; i < ImageFormat::GetRegisteredCount(); ++i) {
        EXPECT_EQ(ImageFormat::GetRegisteredTest(i), decoders[i]) << "decoder " << i;
    }
}

TEST_F(FrameLoopTest, CloseRequestEndsTheLoopOneFrameLater)
{
    auto* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    Application application("Wooplume");
    BackBuffer backBuffer(4, 3);
    EXPECT_EQ(os->windowTitle, "Wooplume");

    EXPECT_TRUE(application.Render(0.016f, backBuffer));
    os->exitRequested = true;
    EXPECT_TRUE(application.Render(0.016f, backBuffer)) << "the request is seen after the yield";
    application.Update(0.016f);
    EXPECT_FALSE(application.Render(0.016f, backBuffer));
    EXPECT_EQ(os->yields, 3);
}

TEST_F(FrameLoopTest, ExitWaitsForARunningFade)
{
    auto* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    Application application("Wooplume");
    BackBuffer backBuffer(4, 3);
    GameStateManager* states = GameStateManager::GetInstance();
    states->RequestState(StringId(), 0.1f);
    os->exitRequested = true;

    int frames = 0;
    bool running = true;
    while (running && frames < 100) {
        application.Update(0.05f);
        running = application.Render(0.05f, backBuffer);
        ++frames;
    }
    EXPECT_EQ(frames, 3) << "two frames of fade, then the one that holds its end";
}

TEST_F(FrameLoopTest, FullyFadedFrameClearsTheBackBuffer)
{
    Application application("Wooplume");
    BackBuffer backBuffer(4, 3);
    Bitmap_16bit* bitmap = backBuffer.GetBitmap();
    bitmap->GetColorData()[5] = 0x1234;
    GameStateManager* states = GameStateManager::GetInstance();
    states->RequestState(StringId(), 0.1f);
    application.Update(0.1f); // fade-out at its end: black

    application.Render(0.1f, backBuffer);
    EXPECT_EQ(bitmap->GetColorData()[5], 0);
}

} // namespace
