#include "platform/win32/Platform_Win32_OS.h"

#include <cstdarg>

#include "core/StringHelpers.h"
#include "platform/Platform.h"
#include "platform/PlatformReport.h"

namespace {

const char kClassName[] = "Quibb";
const char kDefaultTitle[] = "Quibb Game Engine";

// The virtual-key code of the last key that went down while the application
// was active, shared by every window of the process. Typed characters carry it.
int lastKeyDown = 0;

// The debugger's copy, and the standard error stream's when the process has
// one (started from a terminal, or with its output redirected), as the other
// backends write their debugger text there.
void WriteDebugText(const char* text, size_t length)
{
    OutputDebugStringA(text);
    HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (!standardError || standardError == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(standardError, text, static_cast<DWORD>(length), &written, nullptr);
}

void WriteDebugText(const char* text)
{
    WriteDebugText(text, StrLen(text));
}

// The report between two lines of asterisks, in three writes, so that it
// stands out among other output.
void WriteReport(const char* text)
{
    WriteDebugText(PlatformReport::kRule);
    WriteDebugText(text);
    WriteDebugText(PlatformReport::kRule);
}

// At once, without the exit handlers: Platform::Shutdown does not run.
[[noreturn]] void EndAfterReport()
{
    TerminateProcess(GetCurrentProcess(), PlatformReport::kExitCode);
    ExitProcess(PlatformReport::kExitCode);
}

// The module's path cut at its last backslash; empty when it holds none.
char* ReadExecutableFolder()
{
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    path[length < MAX_PATH ? length : MAX_PATH] = '\0';
    char* separator = nullptr;
    for (char* c = path; *c; ++c) {
        if (*c == '\\')
            separator = c;
    }
    if (separator)
        *separator = '\0';
    else
        path[0] = '\0';
    return StrDup(path);
}

} // namespace

Platform_Win32_OS::Platform_Win32_OS(HINSTANCE instance, const char* commandLine)
    : executableFolder_(nullptr)
    , commandLine_(nullptr)
    , windowHandle_(nullptr)
    , hasFocus_(false)
    , cursor_(nullptr)
    , exitRequested_(false)
{
    Platform::RegisterEventListener(this);
    if (commandLine)
        commandLine_ = StrDup(commandLine);
    executableFolder_ = ReadExecutableFolder();

    WNDCLASSA windowClass = {};
    windowClass.style = CS_BYTEALIGNCLIENT | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    // A service made again in the same process finds its class there already.
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        MessageBoxA(nullptr, "Failed to register window class.", "Error", MB_ICONERROR | MB_OK);

    windowHandle_ = CreateWindowExA(0,
                                    kClassName,
                                    kDefaultTitle,
                                    WS_OVERLAPPEDWINDOW,
                                    0,
                                    0,
                                    320,
                                    200,
                                    nullptr,
                                    nullptr,
                                    instance,
                                    nullptr);
    SetWindowLongPtrA(windowHandle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    cursor_ = LoadCursor(nullptr, IDC_ARROW);
}

// The window goes with the service, not only with the process: a process
// may make the service again (the tests do), and the window procedure must
// not reach a service that is gone.
Platform_Win32_OS::~Platform_Win32_OS()
{
    Platform::UnregisterEventListener(this);
    if (windowHandle_) {
        SetWindowLongPtrA(windowHandle_, GWLP_USERDATA, 0);
        DestroyWindow(windowHandle_);
    }
    StrFree(commandLine_);
    StrFree(executableFolder_);
}

void Platform_Win32_OS::SetWindowTitle(const char* title)
{
    SetWindowTextA(windowHandle_, title ? title : kDefaultTitle);
}

const char* Platform_Win32_OS::GetCommandLineString()
{
    return commandLine_;
}

const char* Platform_Win32_OS::GetExecutableFolder()
{
    return executableFolder_ ? executableFolder_ : "";
}

bool Platform_Win32_OS::HasFocus()
{
    return hasFocus_;
}

bool Platform_Win32_OS::ExitRequested()
{
    return exitRequested_;
}

HWND Platform_Win32_OS::GetWindowHandle()
{
    return windowHandle_;
}

void Platform_Win32_OS::PlaceWindow(int x, int y, int width, int height)
{
    RECT outer;
    RECT client;
    if (!GetWindowRect(windowHandle_, &outer) || !GetClientRect(windowHandle_, &client))
        return;
    int outerWidth = width + (outer.right - outer.left) - (client.right - client.left);
    int outerHeight = height + (outer.bottom - outer.top) - (client.bottom - client.top);
    MoveWindow(windowHandle_, x, y, outerWidth, outerHeight, TRUE);
}

void Platform_Win32_OS::OsYield()
{
    Platform::SendOsYield();

    // Inactive, leave the processor to the other programs.
    Sleep(hasFocus_ ? 0 : 16);

    // Focus events go out once the queue is empty, so a switch away and back
    // within one pump is no change at all.
    bool hadFocus = hasFocus_;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (hasFocus_ != hadFocus)
        Platform::SendEvent(hasFocus_ ? "OnGainFocus" : "OnLoseFocus", nullptr);
}

LRESULT CALLBACK Platform_Win32_OS::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages of the window's creation come before the service is attached.
    auto* os = reinterpret_cast<Platform_Win32_OS*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!os)
        return DefWindowProcA(window, message, wParam, lParam);
    return os->HandleMessage(window, message, wParam, lParam);
}

LRESULT Platform_Win32_OS::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATEAPP: hasFocus_ = wParam != 0; return 0;
    case WM_CLOSE:
        // The window stays open; the main loop decides what happens.
        exitRequested_ = true;
        return 0;
    case WM_SETCURSOR: SetCursor(cursor_); return 0;
    case WM_SIZE:
        if (hasFocus_ && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) {
            PlatformEvent_Size data = {LOWORD(lParam), HIWORD(lParam)};
            Platform::SendEvent("OnWmSize", &data);
        } else if (hasFocus_ && wParam == SIZE_MINIMIZED) {
            Platform::SendEvent("OnMinimize", nullptr);
        }
        break;
    case WM_KEYDOWN:
        if (hasFocus_)
            lastKeyDown = static_cast<int>(wParam);
        return 0;
    case WM_KEYUP: {
        // Sent even while inactive, so no key is left held down in the input service.
        PlatformEvent_KeyUp data = {static_cast<int>(wParam)};
        Platform::SendEvent("OnWmKeyUp", &data);
        return 0;
    }
    case WM_CHAR:
        if (hasFocus_) {
            PlatformEvent_Char data = {static_cast<int>(wParam), lastKeyDown};
            Platform::SendEvent("OnWmChar", &data);
        }
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_RESTORE)
            Platform::SendEvent("OnRestore", nullptr);
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Platform_Win32_OS::OnEvent(const char* eventName, void* eventData)
{
    if (eventName && StrICmp(eventName, "SetCursor") == 0)
        cursor_ = static_cast<HCURSOR>(eventData);
}

void Platform_Win32_OS::OutputDebugText(const char* format, ...)
{
    char text[PlatformReport::kTextSize];
    va_list args;
    va_start(args, format);
    size_t length = PlatformReport::FormatDebugText(text, format, args);
    va_end(args);
    if (length > 0)
        WriteDebugText(text, length);
}

void Platform_Win32_OS::ReportFatalError(const char* message, const char* file, int line)
{
    // A full-screen picture would hide the dialog.
    PlatformReport::LeaveFullscreen();

    char text[PlatformReport::kTextSize];
    PlatformReport::FormatFatalError(text, message, file, line);
    WriteReport(text);

    bool debugger = IsDebuggerPresent() != 0;
    int choice =
        MessageBoxA(nullptr, text, "Quibb Fatal Error", MB_ICONERROR | (debugger ? MB_OKCANCEL : MB_OK));
    if (choice == IDOK)
        EndAfterReport();
    // Cancel is offered only to a debugger; a dialog that fails returns here too.
    if (choice == IDCANCEL && debugger)
        DebugBreak();
}

void Platform_Win32_OS::ReportAssert(const char* expression, const char* message, const char* file, int line)
{
    PlatformReport::LeaveFullscreen();

    char text[PlatformReport::kTextSize];
    PlatformReport::FormatAssert(text, expression, message, file, line);
    WriteReport(text);

    int choice = MessageBoxA(nullptr, text, "Quibb Assert", MB_ICONWARNING | MB_ABORTRETRYIGNORE);
    if (choice == IDABORT)
        EndAfterReport();
    if (choice == IDRETRY && IsDebuggerPresent())
        DebugBreak();
}
