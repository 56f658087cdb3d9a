#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "tests/win32/DialogAnswer.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// A service that says so on the standard error stream when it is deleted,
// to tell whether Platform::Shutdown ran at exit.
class AnnouncedTime : public Platform_Time {
public:
    ~AnnouncedTime() override { std::fputs("the services were deleted\n", stderr); }
    float GetTime() override { return 0; }
    DateTime GetDateTime(bool) override { return DateTime{}; }
};

void MakeServices()
{
    Platform::SetPlatform_OS(new Platform_Win32_OS(GetModuleHandleA(nullptr), nullptr));
    Platform::SetPlatform_Time(new AnnouncedTime);
}

// Each report is shown in its own dialog and written between two rules of
// asterisks; Ignore, and Retry with no debugger, go on.
TEST(Win32Report, AssertionDialogAndItsButtonsThatGoOn)
{
    Platform_Win32_OS os(GetModuleHandleA(nullptr), nullptr);
    for (int button : {IDIGNORE, IDRETRY}) {
        SCOPED_TRACE(button);
        DialogAnswer answer("Quibb Assert", button);
        os.ReportAssert("count > 0", "No frames", "Strip.cpp", 42);
        const DialogAnswer::Seen& seen = answer.Wait();
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.Describe(), "buttons &Abort &Retry &Ignore, warning icon");
        EXPECT_EQ(seen.text,
                  "ASSERTION FAILED!\n\nNo frames\n\nExpression: count > 0\nFile: Strip.cpp\nLine: 42\n");
    }
}

TEST(Win32Report, AbortEndsTheProcessAtOnceWithCode3)
{
    const std::string rule = "******************************************\n";
    EXPECT_EXIT(
        {
            MakeServices();
            DialogAnswer answer("Quibb Assert", IDABORT);
            Platform::GetPlatform_OS()->ReportAssert("a", "b", "c", 1);
        },
        ::testing::ExitedWithCode(3),
        AllOf(HasSubstr(rule + "ASSERTION FAILED!\n\nb\n\nExpression: a\nFile: c\nLine: 1\n" + rule),
              Not(HasSubstr("deleted"))));
}

// Without a debugger the fatal error offers OK alone, which ends the
// process at once: the services are not deleted.
TEST(Win32Report, FatalErrorOffersOkAloneAndEndsWithCode3)
{
    EXPECT_EXIT(
        {
            MakeServices();
            DialogAnswer answer("Quibb Fatal Error", IDOK, true);
            Platform::GetPlatform_OS()->ReportFatalError("Out of cheese", "Dairy.cpp", 7);
        },
        ::testing::ExitedWithCode(3),
        AllOf(HasSubstr("FATAL ERROR!\n\nOut of cheese\n\nIt is not possible to recover from this error. "
                        "The program will now terminate.\n\nFile: Dairy.cpp\nLine: 7\n"),
              HasSubstr("Quibb Fatal Error: buttons OK, error icon"),
              Not(HasSubstr("deleted"))));
}

// A process that ends normally deletes its services on the way out.
TEST(Win32Report, ServicesAreDeletedAtExit)
{
    EXPECT_EXIT(
        {
            MakeServices();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        HasSubstr("the services were deleted"));
}

} // namespace
