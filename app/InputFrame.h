#pragma once

#include <cstdint>

// The input of one frame as the InputManager sees it after its update: which
// keys (virtual-key codes 0 to 254, the mouse buttons among them) are down,
// and the cursor in back-buffer pixels. What a recording keeps of a frame.
struct InputFrame {
    static constexpr int kKeyCount = 255;

    uint8_t keys[kKeyCount] = {}; // 1 down, 0 up
    float cursorX = -1;
    float cursorY = -1;
};
