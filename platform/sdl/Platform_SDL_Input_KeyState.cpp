#include "platform/sdl/Platform_SDL_Input_KeyState.h"

#include <cstring>

#include "platform/Platform.h"
#include "platform/Platform_OS.h"
#include "platform/sdl/Platform_SDL_KeyMap.h"

namespace {

struct MouseButtonKey {
    Uint8 button;
    int keyCode;
};

// The Windows codes of the mouse buttons.
constexpr MouseButtonKey kMouseButtonKeys[] = {
    {SDL_BUTTON_LEFT, 1},
    {SDL_BUTTON_RIGHT, 2},
    {SDL_BUTTON_MIDDLE, 4},
    {SDL_BUTTON_X1, 5},
    {SDL_BUTTON_X2, 6},
};

// The codes a key answers to: its own and, for a modifier, its side's; 0
// for none.
struct ScancodeKeys {
    int codes[2];
};

ScancodeKeys KeysOfScancode(int scancode)
{
    SDL_Scancode key = static_cast<SDL_Scancode>(scancode);
    return {{Platform_SDL_KeyMap::ToVirtualKey(key), Platform_SDL_KeyMap::ToSideKey(key)}};
}

} // namespace

Platform_SDL_Input_KeyState::Platform_SDL_Input_KeyState()
{
    std::memset(pressedSince_, 0, sizeof(pressedSince_));

    // A counting sort of the scancodes by their key codes.
    int counts[256] = {};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        for (int keyCode : KeysOfScancode(scancode).codes)
            ++counts[keyCode];
    }
    int next = 0;
    for (int keyCode = 0; keyCode < 256; ++keyCode) {
        firstScancode_[keyCode] = static_cast<uint16_t>(next);
        // Unmapped keys (code 0) take no place: code 0 is never down.
        if (keyCode > 0)
            next += counts[keyCode];
    }
    firstScancode_[256] = static_cast<uint16_t>(next);
    uint16_t filled[256] = {};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        for (int keyCode : KeysOfScancode(scancode).codes) {
            if (keyCode)
                keyScancodes_[firstScancode_[keyCode] + filled[keyCode]++] = static_cast<uint16_t>(scancode);
        }
    }

    SDL_AddEventWatch(WatchEvent, this);
}

Platform_SDL_Input_KeyState::~Platform_SDL_Input_KeyState()
{
    SDL_DelEventWatch(WatchEvent, this);
}

int SDLCALL Platform_SDL_Input_KeyState::WatchEvent(void* userData, SDL_Event* event)
{
    static_cast<Platform_SDL_Input_KeyState*>(userData)->NoteEvent(*event);
    return 0;
}

void Platform_SDL_Input_KeyState::NoteEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN) {
        for (int keyCode : KeysOfScancode(event.key.keysym.scancode).codes) {
            if (keyCode)
                pressedSince_[keyCode] = 1;
        }
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        for (const MouseButtonKey& key : kMouseButtonKeys)
            if (key.button == event.button.button)
                pressedSince_[key.keyCode] = 1;
    }
}

bool Platform_SDL_Input_KeyState::IsKeyDown(int keyCode)
{
    if (keyCode < 0 || keyCode > 255)
        return false;
    // A query without focus ends the "since" as well, so a press from before
    // the focus went away does not show up once it is back.
    bool pressed = pressedSince_[keyCode] != 0;
    pressedSince_[keyCode] = 0;
    Platform_OS* os = Platform::GetPlatform_OS();
    if (!os || !os->HasFocus())
        return false;
    return pressed || IsHeld(keyCode);
}

bool Platform_SDL_Input_KeyState::IsHeld(int keyCode)
{
    for (const MouseButtonKey& key : kMouseButtonKeys) {
        // The system's own button state, inside the window or not, as the
        // asynchronous state of Windows is.
        if (key.keyCode == keyCode)
            return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON(key.button)) != 0;
    }
    int stateCount = 0;
    const Uint8* state = SDL_GetKeyboardState(&stateCount);
    for (int i = firstScancode_[keyCode]; i < firstScancode_[keyCode + 1]; ++i) {
        if (keyScancodes_[i] < stateCount && state[keyScancodes_[i]])
            return true;
    }
    return false;
}
