#include "platform/PlatformReport.h"

#include <cstdio>

#include "platform/Platform.h"
#include "platform/Platform_3D.h"
#include "platform/Platform_Screen.h"

namespace {

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

const char PlatformReport::kRule[] = "******************************************\n";

size_t PlatformReport::FormatDebugText(char* text, const char* format, va_list args)
{
    int length = std::vsnprintf(text, kTextSize, format, args);
    if (length <= 0)
        return 0;
    return static_cast<size_t>(length) < kTextSize ? static_cast<size_t>(length) : kTextSize - 1;
}

void PlatformReport::FormatFatalError(char* text, const char* message, const char* file, int line)
{
    std::snprintf(text,
                  kTextSize,
                  "FATAL ERROR!\n\n%s\n\nIt is not possible to recover from this error. The program will now "
                  "terminate.\n\nFile: %s\nLine: %d\n",
                  TextOrEmpty(message),
                  TextOrEmpty(file),
                  line);
}

void PlatformReport::FormatAssert(char* text, const char* expression, const char* message, const char* file,
                                  int line)
{
    std::snprintf(text,
                  kTextSize,
                  "ASSERTION FAILED!\n\n%s\n\nExpression: %s\nFile: %s\nLine: %d\n",
                  TextOrEmpty(message),
                  TextOrEmpty(expression),
                  TextOrEmpty(file),
                  line);
}

void PlatformReport::LeaveFullscreen()
{
    if (Platform_Screen* screen = Platform::GetPlatform_Screen())
        screen->SetFullscreen(false);
    if (Platform_3D* device = Platform::GetPlatform_3D())
        device->SetFullscreen(false);
}
