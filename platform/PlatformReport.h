#pragma once

#include <cstdarg>
#include <cstddef>

// What the OS services of every backend share in their reports and their
// debugger text: the texts, their size and the full-screen mode given up
// so that a dialog can be seen.
class PlatformReport {
public:
    // The texts are formatted into a buffer of this size, with no heap
    // allocation (the heap may be what failed): at most 4095 characters.
    static constexpr size_t kTextSize = 4096;

    // 42 asterisks and a line feed, written before and after a report's text.
    static const char kRule[];

    // printf-style into text (kTextSize bytes); answers the length of the
    // result, cut to kTextSize - 1, or 0 when there is nothing to write.
    static size_t FormatDebugText(char* text, const char* format, va_list args);

    // The texts of the two reports, into text (kTextSize bytes); null
    // arguments stand for empty texts.
    static void FormatFatalError(char* text, const char* message, const char* file, int line);
    static void FormatAssert(char* text, const char* expression, const char* message, const char* file,
                             int line);

    // The screen and the 3-D device, where they exist, leave full-screen mode.
    static void LeaveFullscreen();

    // The reports end the process at once, without the exit handlers, with this code.
    static constexpr int kExitCode = 3;
};
