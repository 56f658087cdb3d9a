#pragma once

#include <cstdint>

class Platform_Input_KeyboardDevice;
class Platform_Input_MouseDevice;

// Keyboard, mouse and the mouse cursor's shape. Keys are Windows virtual-key
// codes everywhere: 1 and 2 the left and right mouse buttons, 13 Enter,
// 18 Alt, 27 Escape, letters their upper-case character codes.
class Platform_Input {
public:
    virtual ~Platform_Input() = default;

    // The device is made on the first call and belongs to the service; later
    // calls return the same one. Null only when it could not be made.
    virtual Platform_Input_KeyboardDevice* GetKeyboardDevice() = 0;
    virtual Platform_Input_MouseDevice* GetMouseDevice() = 0;

    // Makes a cursor shape of width x height pixels (rows top to bottom) from
    // RGB565 colours and 8-bit alphas; alpha below 128 is transparent. Answers
    // its index, 1 for the first, up to 256; 0 when no shape could be made.
    virtual int CreateCursor(int width, int height, int hotSpotX, int hotSpotY, const uint16_t* colorData,
                             const uint8_t* alphaData) = 0;

    // Shows cursor index (1 up to the number made); any other index hides
    // the cursor. Sends "SetCursor" with the shape shown, null when hidden.
    virtual void SetCursor(int index) = 0;

    // Shows the system's arrow and sends "SetCursor" with it.
    virtual void SetDefaultCursor() = 0;
};
