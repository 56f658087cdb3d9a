#pragma once

#include <winsock2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// A set of sockets watched for readiness through WSAAsyncSelect, whose
// reports arrive as messages to a message-only window of the set's own. A
// socket is reported when it becomes readable or writable (a connection
// made or accepted, bytes or room again after a call found none, the end of
// the peer's stream), not in every frame that it stays so; a frame
// therefore asks once, at a cost that follows the sockets that changed, not
// the number watched. The owner of each socket remembers what it was told
// until a read or a write finds nothing more to do (NetworkSocket).
//
// The reports wait in the thread's message queue. Whoever pumps it first
// gets them: the set itself in Take, or the OS service's message loop, which
// hands them to the set's window, where they wait for the next Take.
class Platform_Win32_Network_Readiness {
public:
    struct Event {
        uint64_t token;
        bool readable; // bytes, a connection to accept, the end of the stream or an error
        bool writable; // a connection made, room, or an error
    };

    Platform_Win32_Network_Readiness();
    ~Platform_Win32_Network_Readiness();

    Platform_Win32_Network_Readiness(const Platform_Win32_Network_Readiness&) = delete;
    Platform_Win32_Network_Readiness& operator=(const Platform_Win32_Network_Readiness&) = delete;

    // False when the system would not make the window.
    bool IsOpen() const { return window_ != nullptr; }

    // Watches the socket (which this makes non-blocking) until Forget; its
    // reports carry the token.
    bool Watch(SOCKET socket, uint64_t token);
    // The socket is being closed: nothing more of it is reported, not even
    // what already waits.
    void Forget(SOCKET socket);

    // The reports waiting now, without waiting: up to maxCount into events;
    // answers how many.
    int Take(Event* events, int maxCount);

private:
    struct Watched {
        uint64_t token;
        UINT message;
    };
    struct Report {
        UINT message;
        SOCKET socket;
        LPARAM what;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A report, kept when its socket is watched under that message.
    bool ToEvent(const Report& report, Event& event) const;

    HWND window_ = nullptr;
    // Each Watch takes the next message number of the range, so that a
    // report left over from a socket already closed is not taken for one of
    // a new socket that the system gave the same handle.
    UINT nextMessage_ = 0;
    std::unordered_map<SOCKET, Watched> watched_;
    // Reports the window was handed by another message loop.
    std::vector<Report> handed_;
};
