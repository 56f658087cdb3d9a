#pragma once

#include <SDL.h>

#include <cstdint>

// The asynchronous key state of the SDL input devices, as Windows keeps it
// for every key: whether the key is down now, and whether it went down since
// the previous query of that key. The second half is fed by an SDL event
// watch, which sees every event as it enters SDL's queue, so a key pressed
// and released between two frames is not lost.
class Platform_SDL_Input_KeyState {
public:
    Platform_SDL_Input_KeyState();
    ~Platform_SDL_Input_KeyState();

    Platform_SDL_Input_KeyState(const Platform_SDL_Input_KeyState&) = delete;
    Platform_SDL_Input_KeyState& operator=(const Platform_SDL_Input_KeyState&) = delete;

    // Down now, or gone down since the previous query of this key; the query
    // ends the "since". False without an OS service or its focus, and for
    // codes outside 0 to 255. Codes 1, 2, 4, 5 and 6 are the mouse buttons.
    bool IsKeyDown(int keyCode);

private:
    static int SDLCALL WatchEvent(void* userData, SDL_Event* event);
    void NoteEvent(const SDL_Event& event);
    bool IsHeld(int keyCode);

    uint8_t pressedSince_[256];
    // The scancodes of each key code, grouped by code: code k owns the
    // entries from firstScancode_[k] up to firstScancode_[k + 1]. Several
    // physical keys share a code (both Shift keys, both Enter keys), and a
    // modifier key has two (Shift and left Shift).
    uint16_t keyScancodes_[2 * SDL_NUM_SCANCODES];
    uint16_t firstScancode_[257];
};
