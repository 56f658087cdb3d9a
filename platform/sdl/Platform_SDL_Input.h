#pragma once

#include <SDL.h>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_Input.h"
#include "platform/sdl/Platform_SDL_Input_KeyState.h"

class Platform_SDL_OS;
class Platform_SDL_Input_KeyboardDevice;
class Platform_SDL_Input_MouseDevice;

// The input service on SDL: the keyboard and mouse devices, made on first
// request, and up to 256 colour cursors. Typed characters reach the keyboard
// as the OS window's events; cursor changes go out as "SetCursor" with the
// SDL_Cursor to show (null hides the cursor).
class Platform_SDL_Input : public Platform_Input, public PlatformEventListener {
public:
    // os may be null; the devices then have no window.
    explicit Platform_SDL_Input(Platform_SDL_OS* os);
    ~Platform_SDL_Input() override;

    Platform_SDL_Input(const Platform_SDL_Input&) = delete;
    Platform_SDL_Input& operator=(const Platform_SDL_Input&) = delete;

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
    void ShowCursor(SDL_Cursor* cursor);

    SDL_Window* window_;
    Platform_SDL_Input_KeyboardDevice* keyboard_;
    Platform_SDL_Input_MouseDevice* mouse_;
    int cursorCount_;
    SDL_Cursor* cursors_[kMaxCursors];
    SDL_Cursor* defaultCursor_;
    // The shape last announced, so that none of ours is left in use when
    // the service ends.
    SDL_Cursor* shownCursor_;
    Platform_SDL_Input_KeyState keyState_;
};
