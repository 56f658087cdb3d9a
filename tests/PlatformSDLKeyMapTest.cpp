#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/Platform_SDL_KeyMap.h"

namespace {

TEST(PlatformSDLKeyMap, ScancodesBecomeWindowsVirtualKeys)
{
    struct Case {
        SDL_Scancode scancode;
        int virtualKey;
    };
    const Case cases[] = {
        // The game's keys.
        {SDL_SCANCODE_X, 88},
        {SDL_SCANCODE_C, 67},
        {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_LALT, 18},
        {SDL_SCANCODE_RETURN, 13},
        // The ends of each run.
        {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_F13, 124},
        {SDL_SCANCODE_F24, 135},
        {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_1, 97},
        {SDL_SCANCODE_KP_9, 105},
        // Both sides of a modifier give the one code.
        {SDL_SCANCODE_LSHIFT, 16},
        {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, 17},
        {SDL_SCANCODE_RCTRL, 17},
        {SDL_SCANCODE_RALT, 18},
        {SDL_SCANCODE_LGUI, 91},
        {SDL_SCANCODE_RGUI, 92},
        {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_BACKSPACE, 8},
        {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_CAPSLOCK, 20},
        {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_PAGEUP, 33},
        {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_HOME, 36},
        {SDL_SCANCODE_INSERT, 45},
        {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_NUMLOCKCLEAR, 144},
        {SDL_SCANCODE_SCROLLLOCK, 145},
        {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_EQUALS, 187},
        {SDL_SCANCODE_COMMA, 188},
        {SDL_SCANCODE_MINUS, 189},
        {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_GRAVE, 192},
        {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_RIGHTBRACKET, 221},
        {SDL_SCANCODE_APOSTROPHE, 222},
        {SDL_SCANCODE_NONUSBACKSLASH, 226},
        {SDL_SCANCODE_APPLICATION, 93},
        {SDL_SCANCODE_VOLUMEUP, 175},
        // Keys without a code, and values outside the scancodes.
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_KP_EQUALS, 0},
        {SDL_SCANCODE_LANG1, 0},
        {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(Platform_SDL_KeyMap::ToVirtualKey(c.scancode), c.virtualKey) << "scancode " << c.scancode;
    }
}

} // namespace
