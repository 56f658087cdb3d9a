#pragma once

#include <SDL.h>

// Turns SDL scancodes into the Windows virtual-key codes the engine uses
// everywhere (13 Enter, 18 Alt, 27 Escape, letters their upper-case codes).
// Scancodes name physical keys, so the letters follow the US layout, as SDL's
// keyboard state does.
class Platform_SDL_KeyMap {
public:
    // The virtual-key code of the key, or 0 for a key the engine has no code for.
    static int ToVirtualKey(SDL_Scancode scancode);
};
