#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/InputManager.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "render/Bitmap_16bit.h"
#include "support/PngPixels.h"
#include "support/RecordingOS.h"
#include "support/TempDirectory.h"

namespace {

constexpr int kKeyF12 = 123;

class FixedTime : public Platform_Time {
public:
    float GetTime() override { return 1; }
    DateTime GetDateTime(bool utc) override
    {
        // Local time is asked for: the name is the player's clock.
        return utc ? DateTime{2000, 1, 1, 6, 0, 0, 0} : DateTime{2024, 5, 17, 5, 21, 30, 45};
    }
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_Time(new FixedTime);
        directory.EnterAsWorkingDirectory();
    }
    void TearDown() override { Platform::Shutdown(); }

    // One frame in which F12 is down or not, as the keyboard left it.
    static void Frame(Application& application, BackBuffer& backBuffer, bool f12Down)
    {
        InputManager* input = InputManager::GetInstance();
        InputFrame previous = input->GetFrame();
        InputFrame current = previous;
        current.keys[kKeyF12] = f12Down ? 1 : 0;
        input->SetFrame(previous, current);
        application.Render(0.016f, backBuffer);
    }

    RecordingOS* os = nullptr;
    TempDirectory directory;
};

TEST_F(ScreenshotTest, F12SavesTheFrameAsAPngNamedAfterTheTime)
{
    Application application("Wooplume");
    BackBuffer backBuffer(3, 2);
    const uint16_t colors[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i)
        backBuffer.GetBitmap()->SetPixelColor(i % 3, i / 3, colors[i], 0);

    Frame(application, backBuffer, false);
    EXPECT_TRUE(os->debugLines.empty());
    Frame(application, backBuffer, true);
    Frame(application, backBuffer, true); // held: no second shot
    Frame(application, backBuffer, false);
    Frame(application, backBuffer, true); // within the same second
    ASSERT_EQ(os->debugLines.size(), 2u);
    EXPECT_EQ(os->debugLines[0], "Screenshot: saved Screenshot-2024-05-17-213045.png\n");
    EXPECT_EQ(os->debugLines[1], "Screenshot: saved Screenshot-2024-05-17-213045-2.png\n");

    const PngPixels shot = PngPixels::Read(directory / "Screenshot-2024-05-17-213045.png");
    ASSERT_EQ(shot.width, 3);
    ASSERT_EQ(shot.height, 2);
    // Each channel widened by repeating its top bits; opaque.
    const uint8_t expected[] = {
        255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 132, 130, 132, 255,
    };
    EXPECT_EQ(shot.rgba, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_TRUE(directory.Exists("Screenshot-2024-05-17-213045-2.png"));
}

TEST_F(ScreenshotTest, AShotThatCannotBeWrittenSaysWhy)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows keeps a process's working directory from being removed";
#endif
    Application application("Wooplume");
    BackBuffer backBuffer(3, 2);
    Frame(application, backBuffer, false);
    std::filesystem::remove(directory.Root()); // the working directory is gone
    Frame(application, backBuffer, true);
    ASSERT_EQ(os->debugLines.size(), 1u);
    EXPECT_EQ(os->debugLines[0],
              "Screenshot: cannot create Screenshot-2024-05-17-213045.png: No such file or directory\n");
}

} // namespace
