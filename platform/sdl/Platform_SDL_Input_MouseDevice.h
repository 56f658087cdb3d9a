#pragma once

#include <SDL.h>

#include "platform/Platform_Input_MouseDevice.h"

class Platform_SDL_Input_KeyState;

// The mouse on SDL: the system's cursor position taken relative to the main
// window, and the buttons from the shared asynchronous key state.
class Platform_SDL_Input_MouseDevice : public Platform_Input_MouseDevice {
public:
    // window may be null when SDL could not make one.
    Platform_SDL_Input_MouseDevice(SDL_Window* window, Platform_SDL_Input_KeyState* keyState);

    void GetPosition(float* x, float* y) override;
    bool IsLeftButtonDown() override;
    bool IsRightButtonDown() override;

private:
    SDL_Window* window_;
    Platform_SDL_Input_KeyState* keyState_;
};
