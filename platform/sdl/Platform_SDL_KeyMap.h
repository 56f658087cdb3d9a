#pragma once

#include <SDL.h>

// Turns SDL scancodes into the Windows virtual-key codes the engine uses
// everywhere (13 Enter, 18 Alt, 27 Escape, letters their upper-case codes).
// Scancodes name physical keys, so the letters follow the US layout, as SDL's
// keyboard state does.
class Platform_SDL_KeyMap {
public:
    // What Windows reports for a key its layout gives no code of its own, so
    // that such a key's release still matches its press.
    static constexpr int kUnassignedKey = 255;

    // The virtual-key code of the key, or 0 for a key the engine has no code for.
    static int ToVirtualKey(SDL_Scancode scancode);

    // The side-specific code of a Shift, Control or Alt key (160 to 165: left
    // Shift, right Shift, left Control, ...), which the key state answers for
    // beside the shared one; 0 for every other key.
    static int ToSideKey(SDL_Scancode scancode);
};
