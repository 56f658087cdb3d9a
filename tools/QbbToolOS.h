#pragma once

#include <string>

#include "platform/Platform_OS.h"

// The tool's OS service: no window, debugger text and reports on the
// standard error stream. A fatal error ends the tool with exit code 3.
// Between StartCapture and EndCapture debugger text is kept instead, for
// the tool to tell it as part of its own messages.
class QbbToolOS : public Platform_OS {
public:
    void StartCapture();
    // The text written since StartCapture; later text goes out again.
    std::string EndCapture();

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

private:
    bool capturing = false;
    std::string captured;
};
