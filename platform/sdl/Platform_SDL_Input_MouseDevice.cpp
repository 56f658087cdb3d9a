#include "platform/sdl/Platform_SDL_Input_MouseDevice.h"

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Input_KeyState.h"

Platform_SDL_Input_MouseDevice::Platform_SDL_Input_MouseDevice(SDL_Window* window,
                                                               Platform_SDL_Input_KeyState* keyState)
    : window_(window)
    , keyState_(keyState)
{ }

// The global position rather than SDL's own mouse position, which stops at
// the window's edge: the cursor may be anywhere on the desktop.
void Platform_SDL_Input_MouseDevice::GetPosition(float* x, float* y)
{
    int cursorX = 0;
    int cursorY = 0;
    int windowX = 0;
    int windowY = 0;
    if (window_) {
        SDL_GetGlobalMouseState(&cursorX, &cursorY);
        SDL_GetWindowPosition(window_, &windowX, &windowY);
    } else {
        // With no window there is no client area to be relative to: the
        // desktop's origin stands for it.
        DebugText("Couldn't get mouse cursor\n");
    }
    *x = static_cast<float>(cursorX - windowX);
    *y = static_cast<float>(cursorY - windowY);
}

bool Platform_SDL_Input_MouseDevice::IsLeftButtonDown()
{
    return keyState_->IsKeyDown(1);
}

bool Platform_SDL_Input_MouseDevice::IsRightButtonDown()
{
    return keyState_->IsKeyDown(2);
}
