#pragma once

#include "platform/Platform_OS.h"

// The tool's OS service: no window, debugger text and reports on the
// standard error stream. A fatal error ends the tool with exit code 3.
class QbbToolOS : public Platform_OS {
public:
    void SetWindowTitle(const char*) override { }
    const char* GetCommandLineString() override { return nullptr; }
    const char* GetExecutableFolder() override { return "."; }
    bool HasFocus() override { return true; }
    void OsYield() override { }
    void ReportAssert(const char* expression, const char* message, const char* file, int line) override;
    void OutputDebugText(const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void ReportFatalError(const char* message, const char* file, int line) override;
    bool ExitRequested() override
    {
        return false;
    }
};
