#pragma once

#include <windows.h>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_Input.h"

class Platform_Win32_OS;
class Platform_Win32_Input_KeyboardDevice;
class Platform_Win32_Input_MouseDevice;

// The input service on Windows: the keyboard and mouse devices, made on
// first request, and up to 256 cursors made from 16-bit pictures. Typed
// characters reach the keyboard as the OS window's events; cursor changes
// go out as "SetCursor" with the HCURSOR to show (null hides the cursor).
class Platform_Win32_Input : public Platform_Input, public PlatformEventListener {
public:
    // os may be null; the devices then have no window.
    explicit Platform_Win32_Input(Platform_Win32_OS* os);
    ~Platform_Win32_Input() override;

    Platform_Win32_Input(const Platform_Win32_Input&) = delete;
    Platform_Win32_Input& operator=(const Platform_Win32_Input&) = delete;

    Platform_Input_KeyboardDevice* GetKeyboardDevice() override;
    Platform_Input_MouseDevice* GetMouseDevice() override;
    int CreateCursor(int width, int height, int hotSpotX, int hotSpotY, const uint16_t* colorData,
                     const uint8_t* alphaData) override;
    void SetCursor(int index) override;
    void SetDefaultCursor() override;

    // "OnWmChar" and "OnWmKeyUp" go to the keyboard, once it exists.
    void OnEvent(const char* eventName, void* eventData) override;

private:
    static constexpr int kMaxCursors = 256;

    // Sets the system cursor at once and tells the other services.
    void ShowCursor(HCURSOR cursor);

    HWND window_;
    Platform_Win32_Input_KeyboardDevice* keyboard_;
    Platform_Win32_Input_MouseDevice* mouse_;
    int cursorCount_;
    HCURSOR cursors_[kMaxCursors];
    HCURSOR defaultCursor_;
    // The shape last announced, so that none of ours is left in use when
    // the service ends.
    HCURSOR shownCursor_;
};
