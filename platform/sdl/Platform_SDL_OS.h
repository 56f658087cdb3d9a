#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_OS.h"

// The OS service on SDL: holds SDL's video subsystem and owns the main window, turns
// SDL's events into the platform events a Windows window procedure would
// send, and shows the reports in SDL message boxes. Debugger output goes to
// standard error.
class Platform_SDL_OS : public Platform_OS, public PlatformEventListener {
public:
    // commandLine may be null. The window is made hidden at 320 x 200; the
    // screen service sizes, places and shows it.
    explicit Platform_SDL_OS(const char* commandLine);
    ~Platform_SDL_OS() override;

    Platform_SDL_OS(const Platform_SDL_OS&) = delete;
    Platform_SDL_OS& operator=(const Platform_SDL_OS&) = delete;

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

    // "SetCursor" carries the SDL_Cursor to show; null hides the cursor.
    void OnEvent(const char* eventName, void* eventData) override;

    // The main window, from which the screen, input and sound services take
    // it at their construction. Null when SDL could not start.
    SDL_Window* GetWindow();

    // Windows sends a window its size messages during the call that changes
    // its size; SDL queues them for the next pump. The screen calls this at
    // the end of each change of its own, while its guard still holds, and
    // the size events queued by then are sent at once.
    void SendQueuedSizeEvents();

private:
    // What the Windows window procedure does for the matching message.
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleSizeChanged(int width, int height);
    void SendRestoreSize();
    static int SDLCALL TakeSizeEvent(void* userData, SDL_Event* event);
    void HandleKeyDown(const SDL_Keysym& key);
    void HandleTextInput(const char* text, size_t capacity);

    void ShowCursor();

    std::string executableFolder_;
    std::unique_ptr<char[]> commandLine_;
    bool videoStarted_; // this service holds SDL's video subsystem
    SDL_Window* window_;
    bool hasFocus_;
    SDL_Cursor* cursor_;
    bool exitRequested_;
    // The client size of the last size event: SDL repeats sizes that did
    // not change, Windows sends one size message per change.
    int clientWidth_;
    int clientHeight_;
    // Restored, and no size message yet: Windows always sends one after a
    // restore, SDL only when the size changed.
    bool restoreSizePending_;
    // The last key went down as a system key: the text it brings is dropped.
    bool systemKeyDown_;
};
