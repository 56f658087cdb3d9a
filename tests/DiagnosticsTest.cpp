#include <gtest/gtest.h>

#include <string>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "support/RecordingOS.h"

namespace {

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SetPlatform_OS(os = new RecordingOS); }
    void TearDown() override { Platform::Shutdown(); }
    RecordingOS* os = nullptr;
};

TEST_F(DiagnosticsTest, ReportsCarryTheDetectingFileAndLine)
{
    FatalError("broken", "Somewhere.cpp", 12);
    Assert("a < b", "out of order", "Elsewhere.cpp", 34);
    int fatalLine = __LINE__ + 1;
    QUIBB_FATAL_ERROR("from the macro");

    ASSERT_EQ(os->fatalErrors.size(), 2u);
    EXPECT_EQ(os->fatalErrors[0].message, "broken");
    EXPECT_EQ(os->fatalErrors[0].file, "Somewhere.cpp");
    EXPECT_EQ(os->fatalErrors[0].line, 12);
    EXPECT_EQ(os->fatalErrors[1].message, "from the macro");
    EXPECT_EQ(os->fatalErrors[1].file, __FILE__);
    EXPECT_EQ(os->fatalErrors[1].line, fatalLine);

    ASSERT_EQ(os->assertions.size(), 1u);
    EXPECT_EQ(os->assertions[0].message, "a < b: out of order");
    EXPECT_EQ(os->assertions[0].file, "Elsewhere.cpp");
    EXPECT_EQ(os->assertions[0].line, 34);
}

TEST_F(DiagnosticsTest, AssertMacroReportsOnlyAFailedCondition)
{
    int value = 3;
    QUIBB_ASSERT(value == 3, "holds");
    int assertLine = __LINE__ + 1;
    QUIBB_ASSERT(value > 5, "too small");
    ASSERT_EQ(os->assertions.size(), 1u);
    EXPECT_EQ(os->assertions[0].message, "value > 5: too small");
    EXPECT_EQ(os->assertions[0].line, assertLine);
}

TEST_F(DiagnosticsTest, DebugTextIsFormattedAndCutAt4095Characters)
{
    DebugText("%s has %d lives\n", "Quibb", 3);
    std::string longText(5000, 'x');
    DebugText("%s", longText.c_str());
    // A format directive in an argument is text, not a directive.
    DebugText("%s", "100%d");

    ASSERT_EQ(os->debugLines.size(), 3u);
    EXPECT_EQ(os->debugLines[0], "Quibb has 3 lives\n");
    EXPECT_EQ(os->debugLines[1], std::string(4095, 'x'));
    EXPECT_EQ(os->debugLines[2], "100%d");
}

// Without an OS service the reports go nowhere: nothing is written, nothing
// is kept for a service that comes later, and the program goes on.
TEST(DiagnosticsWithoutOsTest, ReportsAreDroppedSilently)
{
    ASSERT_EQ(Platform::GetPlatform_OS(), nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    FatalError("nobody listens", __FILE__, __LINE__);
    Assert("false", "nobody listens", __FILE__, __LINE__);
    DebugText("nobody listens %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    auto* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    EXPECT_TRUE(os->fatalErrors.empty());
    EXPECT_TRUE(os->assertions.empty());
    EXPECT_TRUE(os->debugLines.empty());
    Platform::Shutdown();
}

} // namespace
