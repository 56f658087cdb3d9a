#include "platform/sdl/Platform_SDL_OS.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/Platform.h"
#include "platform/PlatformReport.h"
#include "platform/sdl/Platform_SDL_KeyMap.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Platform_Web_Page.h"
#else
#include "platform/sdl/Platform_SDL_DisplayLoss.h"
#endif

namespace {

const char kDefaultTitle[] = "Quibb Game Engine";

#ifdef __EMSCRIPTEN__
// A page's canvas keeps the picture's size and the page scales what it shows
// (web/index.html); resizable, SDL would take the canvas's size on the page
// for the window's.
constexpr Uint32 kWindowFlags = SDL_WINDOW_HIDDEN;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
#endif

// The virtual-key code of the last key that went down while the application
// was active. Typed characters carry it, as the Windows service's does.
int lastKeyDown = 0;

enum ReportChoice {
    kDialogFailed = -2,
    kDialogClosed = -1, // closed through the window manager, no button pressed
    kButtonOk,
    kButtonCancel,
    kButtonAbort,
    kButtonRetry,
    kButtonIgnore,
};

void WriteDebugText(const char* text, size_t length)
{
    while (write(STDERR_FILENO, text, length) < 0 && errno == EINTR) {
    }
}

void WriteDebugText(const char* text)
{
    WriteDebugText(text, std::strlen(text));
}

// The report between two lines of asterisks, in three writes, so that it
// stands out among other output.
void WriteReport(const char* text)
{
    WriteDebugText(PlatformReport::kRule);
    WriteDebugText(text);
    WriteDebugText(PlatformReport::kRule);
}

// A tracer (gdb, strace, ...) shows as a non-zero TracerPid. Read without the
// heap, which may be what failed.
bool DebuggerAttached()
{
    int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char status[4096];
    ssize_t length = read(file, status, sizeof(status) - 1);
    close(file);
    if (length <= 0)
        return false;
    status[length] = '\0';
    const char* field = std::strstr(status, "\nTracerPid:");
    return field && std::strtol(field + std::strlen("\nTracerPid:"), nullptr, 10) != 0;
}

// The dialog of a report; answers the button's id, kDialogClosed or kDialogFailed.
int ShowReportDialog(Uint32 icon, const char* caption, const char* text,
                     const SDL_MessageBoxButtonData* buttons, int buttonCount)
{
    SDL_MessageBoxData box = {};
    box.flags = icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption;
    box.message = text;
    box.numbuttons = buttonCount;
    box.buttons = buttons;
    int pressed = kDialogClosed;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return kDialogFailed;
    return pressed;
}

std::string ReadExecutableFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
        return std::string();
    std::string folder(path, static_cast<size_t>(length));
    size_t separator = folder.rfind('/');
    return separator == std::string::npos ? std::string() : folder.substr(0, separator);
}

// Decodes the UTF-8 sequence at the start of text (length bytes). Answers the
// sequence's length and stores its code point, or -1 for a malformed or
// overlong sequence, which could otherwise smuggle in a control character.
size_t DecodeUtf8(const unsigned char* text, size_t length, long* codePoint)
{
    static const long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    unsigned char lead = text[0];
    size_t size;
    long value;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        value = lead & 0x07;
    } else {
        *codePoint = -1;
        return 1;
    }
    for (size_t i = 1; i < size; ++i) {
        // A sequence cut short ends before the byte that broke it, which may
        // start the next character.
        if (i >= length || (text[i] & 0xC0) != 0x80) {
            *codePoint = -1;
            return i;
        }
        value = (value << 6) | (text[i] & 0x3F);
    }
    *codePoint = value < kSmallest[size] ? -1 : value;
    return size;
}

void SendChar(int character)
{
    PlatformEvent_Char data = {character, lastKeyDown};
    Platform::SendEvent("OnWmChar", &data);
}

void SendSize(int width, int height)
{
    PlatformEvent_Size data = {width, height};
    Platform::SendEvent("OnWmSize", &data);
}

// A key the engine has no code for still has one in its key messages, so
// that what it types is released with it.
int KeyCodeOf(SDL_Scancode scancode)
{
    int code = Platform_SDL_KeyMap::ToVirtualKey(scancode);
    return code ? code : Platform_SDL_KeyMap::kUnassignedKey;
}

// The characters that Windows types (in the US layout) and that SDL's text
// input leaves out, by key: alone or with Shift, and with Control (with or
// without Shift); -1 for none.
struct ControlKey {
    int virtualKey;
    int alone;
    int withControl;
};

constexpr ControlKey kControlKeys[] = {
    {8, 8, 127},   // Backspace
    {9, 9, -1},    // Tab
    {13, 13, 10},  // Enter
    {27, 27, 27},  // Escape
    {32, -1, 32},  // Space, which SDL types alone
    {219, -1, 27}, // [
    {220, -1, 28}, // backslash
    {221, -1, 29}, // ]
};

// The character the key types besides SDL's text, or -1. With Alt held
// nothing: a system key, or AltGr, which these keys do not use.
int ControlCharacter(int virtualKey, Uint16 modifiers)
{
    if (modifiers & KMOD_ALT)
        return -1;
    bool control = (modifiers & KMOD_CTRL) != 0;
    // Control and a letter: 1 to 26.
    if (control && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    for (const ControlKey& key : kControlKeys) {
        if (key.virtualKey == virtualKey)
            return control ? key.withControl : key.alone;
    }
    return -1;
}

} // namespace

Platform_SDL_OS::Platform_SDL_OS(const char* commandLine)
    : videoStarted_(false)
    , window_(nullptr)
    , hasFocus_(false)
    , cursor_(nullptr)
    , exitRequested_(false)
    , clientWidth_(0)
    , clientHeight_(0)
    , restoreSizePending_(false)
    , systemKeyDown_(false)
{
    Platform::RegisterEventListener(this);
    if (commandLine) {
        size_t size = std::strlen(commandLine) + 1;
        commandLine_.reset(new char[size]);
        std::memcpy(commandLine_.get(), commandLine, size);
    }
    executableFolder_ = ReadExecutableFolder();

    // SDL counts the owners of each subsystem, so a second OS service that
    // ends takes nothing from the first.
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoStarted_) {
        OutputDebugText("SDL_Init failed: %s\n", SDL_GetError());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", "Failed to register window class.", nullptr);
        return;
    }
#ifndef __EMSCRIPTEN__
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        Platform_SDL_DisplayLoss::Watch();
#endif
    window_ = SDL_CreateWindow(kDefaultTitle, 0, 0, 320, 200, kWindowFlags);
    if (window_)
        SDL_GetWindowSize(window_, &clientWidth_, &clientHeight_);
#ifndef __EMSCRIPTEN__
    if (window_ && SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        Platform_SDL_DisplayLoss::WatchWindow(window_);
#endif
    // Typed characters arrive only while text input is on.
    SDL_StartTextInput();
    cursor_ = SDL_GetDefaultCursor();
}

// The other services are gone by now: the OS service is deleted last.
Platform_SDL_OS::~Platform_SDL_OS()
{
    Platform::UnregisterEventListener(this);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last owner of any subsystem lets go of what SDL keeps besides.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

void Platform_SDL_OS::SetWindowTitle(const char* title)
{
    SDL_SetWindowTitle(window_, title ? title : kDefaultTitle);
}

const char* Platform_SDL_OS::GetCommandLineString()
{
    return commandLine_.get();
}

const char* Platform_SDL_OS::GetExecutableFolder()
{
    return executableFolder_.c_str();
}

bool Platform_SDL_OS::HasFocus()
{
    return hasFocus_;
}

bool Platform_SDL_OS::ExitRequested()
{
    return exitRequested_;
}

SDL_Window* Platform_SDL_OS::GetWindow()
{
    return window_;
}

void Platform_SDL_OS::OsYield()
{
    Platform::SendOsYield();

#ifdef __EMSCRIPTEN__
    // A page draws and takes its events only while the program waits; the
    // browser's animation frames keep the pace, slower while it is hidden.
    Platform_Web_Page::AwaitAnimationFrame();
#else
    // Inactive, leave the processor to the other programs.
    if (hasFocus_)
        sched_yield();
    else
        SDL_Delay(16);
#endif

    // Focus events go out once the queue is empty, so a switch away and back
    // within one pump is no change at all.
    bool hadFocus = hasFocus_;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    SendRestoreSize();
    if (hasFocus_ != hadFocus)
        Platform::SendEvent(hasFocus_ ? "OnGainFocus" : "OnLoseFocus", nullptr);
}

void Platform_SDL_OS::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Also the end of a terminal's Ctrl+C or a SIGTERM: an orderly exit.
        exitRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (window_ && event.window.windowID == SDL_GetWindowID(window_))
            HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        if (hasFocus_)
            HandleKeyDown(event.key.keysym);
        break;
    case SDL_KEYUP: {
        // Sent even while inactive, so no key is left held down in the input service.
        PlatformEvent_KeyUp data = {KeyCodeOf(event.key.keysym.scancode)};
        Platform::SendEvent("OnWmKeyUp", &data);
        break;
    }
    case SDL_TEXTINPUT:
        if (hasFocus_)
            HandleTextInput(event.text.text, sizeof(event.text.text));
        break;
    default: break;
    }
}

void Platform_SDL_OS::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: hasFocus_ = false; break;
    case SDL_WINDOWEVENT_CLOSE:
        // The window stays open; the main loop decides what happens.
        exitRequested_ = true;
        break;
    // Maximising sends no size of its own: the size event after it brings the new size.
    case SDL_WINDOWEVENT_SIZE_CHANGED: HandleSizeChanged(event.data1, event.data2); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (hasFocus_)
            Platform::SendEvent("OnMinimize", nullptr);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Platform::SendEvent("OnRestore", nullptr);
        restoreSizePending_ = true;
        break;
    default: break;
    }
}

void Platform_SDL_OS::HandleSizeChanged(int width, int height)
{
    bool changed = width != clientWidth_ || height != clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    if (!changed || !hasFocus_)
        return;
    restoreSizePending_ = false;
    SendSize(width, height);
}

// The restore's size message, once the application is active, if no size
// event brought it. Sent at the end of the pump, before the focus events, as
// Windows sends it during the restore.
void Platform_SDL_OS::SendRestoreSize()
{
    if (!restoreSizePending_ || !hasFocus_ || !window_)
        return;
    restoreSizePending_ = false;
    SDL_GetWindowSize(window_, &clientWidth_, &clientHeight_);
    SendSize(clientWidth_, clientHeight_);
}

namespace {

// The size events taken out of SDL's queue by one SendQueuedSizeEvents.
struct QueuedSizeEvents {
    Uint32 windowId;
    SDL_WindowEvent events[16];
    int count;
};

} // namespace

void Platform_SDL_OS::SendQueuedSizeEvents()
{
    if (!window_)
        return;
    QueuedSizeEvents queued = {SDL_GetWindowID(window_), {}, 0};
    SDL_FilterEvents(TakeSizeEvent, &queued);
    // Sent once SDL has let go of its queue, which a listener may use.
    for (int i = 0; i < queued.count; ++i)
        HandleWindowEvent(queued.events[i]);
}

// Answers 0 for each size event of the window it takes, which SDL then drops
// from the queue; every other event stays where it is.
int SDLCALL Platform_SDL_OS::TakeSizeEvent(void* userData, SDL_Event* event)
{
    auto* queued = static_cast<QueuedSizeEvents*>(userData);
    if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED ||
        event->window.windowID != queued->windowId ||
        queued->count == static_cast<int>(std::size(queued->events)))
        return 1;
    queued->events[queued->count++] = event->window;
    return 0;
}

// A key pressed with the left Alt and without Control is a system key on
// Windows: it is not recorded as the last key down and types nothing. The
// right Alt is taken for AltGr, as it is on most layouts, where it types
// (Windows sees it as Control and Alt); SDL does not tell the two apart.
void Platform_SDL_OS::HandleKeyDown(const SDL_Keysym& key)
{
    systemKeyDown_ = (key.mod & KMOD_LALT) && !(key.mod & KMOD_CTRL);
    if (systemKeyDown_)
        return;
    lastKeyDown = KeyCodeOf(key.scancode);
    int character = ControlCharacter(lastKeyDown, key.mod);
    if (character >= 0)
        SendChar(character);
}

// One character event per code point; the engine's characters are 8-bit, so
// the ones above 255 are dropped.
void Platform_SDL_OS::HandleTextInput(const char* text, size_t capacity)
{
    if (systemKeyDown_)
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t length = strnlen(text, capacity);
    size_t position = 0;
    while (position < length) {
        long codePoint = -1;
        position += DecodeUtf8(bytes + position, length - position, &codePoint);
        if (codePoint >= 0 && codePoint <= 255)
            SendChar(static_cast<int>(codePoint));
    }
}

void Platform_SDL_OS::OnEvent(const char* eventName, void* eventData)
{
    if (eventName && SDL_strcasecmp(eventName, "SetCursor") == 0) {
        cursor_ = static_cast<SDL_Cursor*>(eventData);
        ShowCursor();
    }
}

void Platform_SDL_OS::ShowCursor()
{
    if (cursor_) {
        SDL_SetCursor(cursor_);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

void Platform_SDL_OS::OutputDebugText(const char* format, ...)
{
    char text[PlatformReport::kTextSize];
    va_list args;
    va_start(args, format);
    size_t length = PlatformReport::FormatDebugText(text, format, args);
    va_end(args);
    if (length > 0)
        WriteDebugText(text, length);
}

void Platform_SDL_OS::ReportFatalError(const char* message, const char* file, int line)
{
    // A full-screen picture would hide the dialog.
    PlatformReport::LeaveFullscreen();

    char text[PlatformReport::kTextSize];
    PlatformReport::FormatFatalError(text, message, file, line);
    WriteReport(text);

    // Without a debugger, OK is the only way on, Escape included.
    bool debugger = DebuggerAttached();
    Uint32 okFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!debugger)
        okFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxButtonData buttons[] = {
        {okFlags, kButtonOk, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonCancel, "Cancel"},
    };
    int choice = ShowReportDialog(SDL_MESSAGEBOX_ERROR, "Quibb Fatal Error", text, buttons, debugger ? 2 : 1);
    if (choice == kDialogFailed)
        return;
    // Closing the box counts as its escape button, as on Windows.
    if (choice == kButtonCancel || (choice == kDialogClosed && debugger)) {
        raise(SIGTRAP);
        return;
    }
    _exit(PlatformReport::kExitCode);
}

void Platform_SDL_OS::ReportAssert(const char* expression, const char* message, const char* file, int line)
{
    PlatformReport::LeaveFullscreen();

    char text[PlatformReport::kTextSize];
    PlatformReport::FormatAssert(text, expression, message, file, line);
    WriteReport(text);

    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kButtonAbort, "Abort"},
        {0, kButtonRetry, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonIgnore, "Ignore"},
    };
    int choice = ShowReportDialog(SDL_MESSAGEBOX_WARNING, "Quibb Assert", text, buttons, 3);
    if (choice == kButtonAbort)
        _exit(PlatformReport::kExitCode);
    if (choice == kButtonRetry && DebuggerAttached())
        raise(SIGTRAP);
}
