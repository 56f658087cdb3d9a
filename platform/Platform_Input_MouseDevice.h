#pragma once

// The mouse: where the cursor is and which buttons are down.
class Platform_Input_MouseDevice {
public:
    virtual ~Platform_Input_MouseDevice() = default;

    // The cursor in the window's client coordinates; may lie outside the
    // client area (negative, or beyond its size).
    virtual void GetPosition(float* x, float* y) = 0;

    // As the keyboard's IsKeyDown of codes 1 and 2: false without focus.
    virtual bool IsLeftButtonDown() = 0;
    virtual bool IsRightButtonDown() = 0;
};
