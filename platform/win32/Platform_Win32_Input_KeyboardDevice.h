#pragma once

#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/TypedCharacters.h"

// The keyboard on Windows. Key states are the system's asynchronous ones;
// typed characters come from the OS window's "OnWmChar" and "OnWmKeyUp"
// events, which the input service hands on.
class Platform_Win32_Input_KeyboardDevice : public Platform_Input_KeyboardDevice {
public:
    bool IsKeyDown(int keyCode) override;
    bool IsCharDown(int character) override;
    void ClearCharacters() override;
    int GetCharacterCount() override;
    unsigned char GetCharacter(int index) override;

    void HandleEvent(const char* eventName, const void* eventData);

    // The key's asynchronous state (down now, or gone down since the previous
    // query) while the application has the focus; false without an OS
    // service or its focus. Codes 1 and 2 are the mouse buttons.
    static bool IsAsyncKeyDown(int keyCode);

private:
    TypedCharacters characters_;
};
