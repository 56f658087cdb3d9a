#pragma once

#include <windows.h>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_OS.h"

// The OS service on Windows: the main window of class "Quibb" and its window
// procedure, which turns the window's messages into platform events; the
// per-frame yield with its message pump; the reports as message boxes.
// Debugger text goes to the debugger (OutputDebugString) and, when the
// process has one, to the standard error stream.
class Platform_Win32_OS : public Platform_OS, public PlatformEventListener {
public:
    // commandLine may be null. The window is made hidden at 320 x 200; the
    // screen service sizes, places and shows it.
    Platform_Win32_OS(HINSTANCE instance, const char* commandLine);
    ~Platform_Win32_OS() override;

    Platform_Win32_OS(const Platform_Win32_OS&) = delete;
    Platform_Win32_OS& operator=(const Platform_Win32_OS&) = delete;

    void SetWindowTitle(const char* title) override;
    const char* GetCommandLineString() override;
    const char* GetExecutableFolder() override;
    bool HasFocus() override;
    void OsYield() override;
    void ReportAssert(const char* expression, const char* message, const char* file, int line) override;
    void OutputDebugText(const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void ReportFatalError(const char* message, const char* file, int line) override;
    bool ExitRequested() override;

    // "SetCursor" carries the HCURSOR the window shows from then on (null
    // hides the cursor).
    void OnEvent(const char* eventName, void* eventData) override;

    // The main window, from which the screen, input and sound services take
    // it at their construction.
    HWND GetWindowHandle();

    // Moves and sizes the main window so that its top-left corner is at
    // (x, y) on the desktop and its client area is width x height, and
    // repaints it; the borders keep the size they have now.
    void PlaceWindow(int x, int y, int width, int height);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    char* executableFolder_;
    char* commandLine_;
    HWND windowHandle_;
    bool hasFocus_;
    HCURSOR cursor_;
    bool exitRequested_;
};
