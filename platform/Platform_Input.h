#pragma once

// Keyboard, mouse and cursors.
class Platform_Input {
public:
    virtual ~Platform_Input() = default;
};
