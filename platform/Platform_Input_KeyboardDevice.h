#pragma once

// The keyboard, polled once per frame, and the characters typed since the
// buffer was last cleared (at most 256; older ones are dropped).
class Platform_Input_KeyboardDevice {
public:
    virtual ~Platform_Input_KeyboardDevice() = default;

    // True while the key is down, and once more for a key that went down
    // since the previous query of that key, so a tap between two queries is
    // seen. Always false while the application has no focus. Codes 1 and 2
    // are the mouse buttons.
    virtual bool IsKeyDown(int keyCode) = 0;

    // True from the moment the character (low 8 bits of the code) is typed
    // until the key that typed it is released.
    virtual bool IsCharDown(int character) = 0;

    virtual void ClearCharacters() = 0;
    virtual int GetCharacterCount() = 0;
    // The typed character at the index, oldest first; 0 outside the buffer.
    virtual unsigned char GetCharacter(int index) = 0;
};
