#pragma once

// The engine's three ways to report a problem. Each hands the report to the
// current OS service and does nothing at all while there is none (before the
// platform bootstrap and after shut-down).

// An unrecoverable condition; normally does not return.
void FatalError(const char* message, const char* file, int line);

// A failed check; returns unless the user chooses to end the program.
void Assert(const char* expression, const char* message, const char* file, int line);

// One printf-style line of debugger output (at most 4095 characters).
void DebugText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#define QUIBB_FATAL_ERROR(message) FatalError((message), __FILE__, __LINE__)
#define QUIBB_ASSERT(condition, message)                                                                     \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            Assert(#condition, (message), __FILE__, __LINE__);                                               \
    } while (0)
