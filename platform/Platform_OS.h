#pragma once

// The operating system: the main window and its events, the per-frame yield,
// the debugger output and the two reports.
class Platform_OS {
public:
    virtual ~Platform_OS() = default;

    // Shows the title in the window's caption; null shows "Quibb Game Engine".
    virtual void SetWindowTitle(const char* title) = 0;

    // The program's arguments as one text, or null when none was given.
    virtual const char* GetCommandLineString() = 0;

    // The folder of the running executable, without a trailing separator.
    virtual const char* GetExecutableFolder() = 0;

    // Whether the application is the active one.
    virtual bool HasFocus() = 0;

    // Once per frame: listeners' OnOsYield, a sleep (0 ms active, 16 ms
    // inactive), then the queued system messages, then focus events.
    // Never waits for a message.
    virtual void OsYield() = 0;

    // Shows a failed assertion; may end the process with exit code 3.
    virtual void ReportAssert(const char* expression, const char* message, const char* file, int line) = 0;

    // printf-style; the result, cut to 4095 characters, is written in one piece.
    virtual void OutputDebugText(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        = 0;

    // Shows an unrecoverable error; normally ends the process with exit code 3.
    virtual void ReportFatalError(const char* message, const char* file, int line) = 0;

    // True from the user's first request to close the window on.
    virtual bool ExitRequested() = 0;
};
