#pragma once

#include <cstdint>

#include "app/InputFrame.h"
#include "core/Array.h"
#include "core/Singleton.h"

class Bitmap;
class Platform_Input_KeyboardDevice;
class Platform_Input_MouseDevice;

// The frame's snapshot of the keyboard, the mouse buttons and the cursor:
// Update reads the devices once, so every query within a frame sees the same
// state. Keys are Windows virtual-key codes, 1 and 2 the mouse buttons. Also
// keeps the mouse cursor's shape in step with the screen mode.
class InputManager : public Singleton<InputManager> {
public:
    // Takes the devices of the input service (none without one). Keys and
    // characters held now count as held before, so none reads as pressed in
    // the first frame.
    InputManager();
    ~InputManager() override;

    // First thing of every frame.
    void Update();

    // False for codes outside 0 to 254.
    bool IsKeyDown(int key) const;
    // Down in this update and up in the previous one.
    bool WasKeyPressed(int key) const;
    // Up in this update and down in the previous one.
    bool WasKeyReleased(int key) const;

    // Whether the character (low 8 bits of the code) has been typed and its
    // key not yet released, and whether that became so in this update.
    bool IsCharDown(int character) const;
    bool WasCharPressed(int character) const;

    // The characters typed so far, oldest first; only the latest
    // kMaxTypedCharacters are kept. 0 outside the list.
    int GetTypedCharacterCount() const;
    unsigned char GetTypedCharacter(int index) const;

    // The cursor in back-buffer pixels; -1, -1 before the first update.
    float GetCursorX() const { return cursorX; }
    float GetCursorY() const { return cursorY; }

    // The keys and cursor of this update.
    InputFrame GetFrame() const;
    // Replaces what this update read from the devices (a replayed frame):
    // the edges of the keys then run from previous to current. Characters
    // are left alone.
    void SetFrame(const InputFrame& previous, const InputFrame& current);

    // Makes a cursor shape from the bitmap's colours and alphas (alpha below
    // 128 is transparent) and lets SetCursor select it by id. False when
    // there is no input service, the id is -1 (the system's arrow) or the
    // service cannot make the shape.
    bool AddCursor(int id, Bitmap* bitmap, int hotSpotX, int hotSpotY);
    // Selects and shows the cursor added under the id; an unknown id changes nothing.
    void SetCursor(int id);
    // Shows the selected cursor, or the system's arrow when none is.
    void ShowCursor();
    // Hides the cursor while the screen is full screen; in a window it stays.
    void HideCursor();
    // Applies the cursor again for the current screen mode; called after
    // every change between window and full screen.
    void RefreshCursor();

    static constexpr int kKeyCount = InputFrame::kKeyCount;
    static constexpr int kMaxTypedCharacters = 1024;

private:
    struct CursorEntry {
        int id = 0;
        int platformIndex = 0;
    };

    void ApplyCursor();

    Platform_Input_MouseDevice* mouseDevice = nullptr;
    Platform_Input_KeyboardDevice* keyboardDevice = nullptr;
    float cursorX = -1;
    float cursorY = -1;
    uint8_t keyStates[kKeyCount] = {};
    uint8_t previousKeyStates[kKeyCount] = {};
    uint8_t charStates[256] = {};
    uint8_t previousCharStates[256] = {};
    Array<unsigned char> typedCharacters;
    Array<CursorEntry> cursors;
    int currentCursor = -1;
    bool cursorHidden = false;
};
