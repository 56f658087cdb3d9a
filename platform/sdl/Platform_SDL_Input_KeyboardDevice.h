#pragma once

#include <cstdint>

#include "platform/Platform_Input_KeyboardDevice.h"

class Platform_SDL_Input_KeyState;

// The keyboard on SDL. Key states come from the shared asynchronous key
// state; typed characters come from the OS window's "OnWmChar" and
// "OnWmKeyUp" events, which the input service hands on.
class Platform_SDL_Input_KeyboardDevice : public Platform_Input_KeyboardDevice {
public:
    explicit Platform_SDL_Input_KeyboardDevice(Platform_SDL_Input_KeyState* keyState);

    bool IsKeyDown(int keyCode) override;
    bool IsCharDown(int character) override;
    void ClearCharacters() override;
    int GetCharacterCount() override;
    unsigned char GetCharacter(int index) override;

    // A character typed by the key keyCode: it is down until that key is
    // released, and joins the buffer, the oldest dropped when it is full.
    void OnCharacter(int character, int keyCode);
    // Releases every character that keyCode typed.
    void OnKeyUp(int keyCode);

private:
    static constexpr int kBufferSize = 256;

    Platform_SDL_Input_KeyState* keyState_;
    uint8_t charDown_[256];
    int32_t charKey_[256];
    unsigned char characters_[kBufferSize];
    int characterCount_;
};
