#include "tools/QbbToolOS.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void QbbToolOS::ReportAssert(const char* expression, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "qbbtool: assertion %s failed: %s (%s:%d)\n", expression, message, file, line);
}

void QbbToolOS::OutputDebugText(const char* format, ...)
{
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (capturing) {
        captured += text;
    } else {
        std::fputs(text, stderr);
    }
}

void QbbToolOS::StartCapture()
{
    capturing = true;
    captured.clear();
}

std::string QbbToolOS::EndCapture()
{
    capturing = false;
    std::string text;
    text.swap(captured);
    return text;
}

void QbbToolOS::ReportFatalError(const char* message, const char* file, int line)
{
    std::fprintf(stderr, "qbbtool: fatal error: %s (%s:%d)\n", message, file, line);
    std::exit(3);
}
