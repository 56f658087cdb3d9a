#include "core/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/Platform_OS.h"

void FatalError(const char* message, const char* file, int line)
{
    if (Platform_OS* os = Platform::GetPlatform_OS())
        os->ReportFatalError(message, file, line);
}

void Assert(const char* expression, const char* message, const char* file, int line)
{
    if (Platform_OS* os = Platform::GetPlatform_OS())
        os->ReportAssert(expression, message, file, line);
}

void DebugText(const char* format, ...)
{
    Platform_OS* os = Platform::GetPlatform_OS();
    if (!os)
        return;
    // Formatted here because a variadic call cannot be forwarded; the OS
    // service applies the same 4095-character limit.
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    os->OutputDebugText("%s", text);
}
