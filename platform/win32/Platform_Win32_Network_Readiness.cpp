/*
 * Turns WSAAsyncSelect reports into readiness events for a caller that polls. Watch gives each
 * socket a fresh message number and records it with the token. Reports reach the set either
 * straight from the queue in Take, or through WindowProcedure into handed_. ToEvent drops any
 * report whose socket is no longer watched or whose message number is stale, and Take empties
 * handed_ before the queue, so reports keep their order.
 */
#include "platform/win32/Platform_Win32_Network_Readiness.h"

#include <windows.h>

namespace {

// The window's class, registered once for the process.
const char kWindowClass[] = "QuibbNetwork";

// The messages the sockets' reports come as.
constexpr UINT kFirstMessage = WM_APP;
// The whole application message range, WM_APP up to 0xBFFF inclusive; with WM_APP at 0x8000 that
// is 16384 numbers before Watch wraps around.
constexpr UINT kMessageCount = 0xBFFF - WM_APP + 1;

constexpr long kEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

bool RegisterWindowClass()
{
    // The lambda runs once per process, and a class that already exists counts as registered.
    static const bool registered = [] {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

} // namespace

Platform_Win32_Network_Readiness::Platform_Win32_Network_Readiness()
{
    if (!RegisterWindowClass())
        return;
    // Message-only: no display, never shown, seen by no enumeration.
    window_ = CreateWindowExA(
        0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        return;
    // The user data is set before the procedure is swapped in, and the creation messages went to
    // DefWindowProcA, so WindowProcedure runs only once the set is attached.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProcedure));
}

Platform_Win32_Network_Readiness::~Platform_Win32_Network_Readiness()
{
    if (!window_)
        return;
    // Reports still queued for the window go with it.
    MSG message;
    while (PeekMessageA(&message, window_, kFirstMessage, kFirstMessage + kMessageCount - 1, PM_REMOVE)) {
    }
    DestroyWindow(window_);
}

bool Platform_Win32_Network_Readiness::Watch(SOCKET socket, uint64_t token)
{
    if (!window_ || socket == INVALID_SOCKET)
        return false;
    const UINT message = kFirstMessage + nextMessage_;
    // Wraps modulo kMessageCount, so a message number comes back only after that many later Watch
    // calls.
    nextMessage_ = (nextMessage_ + 1) % kMessageCount;
    if (WSAAsyncSelect(socket, window_, message, kEvents) != 0)
        return false;
    // A socket watched again replaces its entry, so ToEvent drops reports still carrying its old
    // message number.
    watched_[socket] = Watched{token, message};
    return true;
}

void Platform_Win32_Network_Readiness::Forget(SOCKET socket)
{
    watched_.erase(socket);
}

bool Platform_Win32_Network_Readiness::ToEvent(const Report& report, Event& event) const
{
    const auto watched = watched_.find(report.socket);
    if (watched == watched_.end() || watched->second.message != report.message)
        return false;
    const WORD what = WSAGETSELECTEVENT(report.what);
    // An error marks the socket both readable and writable, so whichever call the owner makes next
    // meets the error: FD_CLOSE with a reset error gives both.
    const bool broken = WSAGETSELECTERROR(report.what) != 0;
    event.token = watched->second.token;
    event.readable = (what & (FD_READ | FD_ACCEPT | FD_CLOSE)) != 0 || broken;
    event.writable = (what & (FD_WRITE | FD_CONNECT)) != 0 || broken;
    return true;
}

int Platform_Win32_Network_Readiness::Take(Event* events, int maxCount)
{
    int count = 0;
    size_t used = 0;
    // Reports that ToEvent rejects still count as used; with five handed reports, the third stale,
    // and maxCount 3, four are consumed and one waits for the next Take.
    for (; used < handed_.size() && count < maxCount; ++used) {
        if (ToEvent(handed_[used], events[count]))
            ++count;
    }
    handed_.erase(handed_.begin(), handed_.begin() + long(used));
    MSG message;
    // Taken straight from the queue, these messages never reach WindowProcedure.
    while (count < maxCount && window_ &&
           PeekMessageA(&message, window_, kFirstMessage, kFirstMessage + kMessageCount - 1, PM_REMOVE)) {
        if (ToEvent(Report{message.message, SOCKET(message.wParam), message.lParam}, events[count]))
            ++count;
    }
    return count;
}

LRESULT CALLBACK Platform_Win32_Network_Readiness::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                                   LPARAM lParam)
{
    if (message >= kFirstMessage && message < kFirstMessage + kMessageCount) {
        auto* set =
            reinterpret_cast<Platform_Win32_Network_Readiness*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (set)
            set->handed_.push_back(Report{message, SOCKET(wParam), lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
