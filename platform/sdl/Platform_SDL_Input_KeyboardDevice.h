#pragma once

#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/TypedCharacters.h"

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

    // "OnWmChar" and "OnWmKeyUp", which the input service hands on.
    void HandleEvent(const char* eventName, const void* eventData);

private:
    Platform_SDL_Input_KeyState* keyState_;
    TypedCharacters characters_;
};
