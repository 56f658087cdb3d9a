#pragma once

#include <cstdint>

class SpriteController;

// One controller of a controlled sprite with its start condition. A running
// slot starts when its delay runs out; a waiting slot starts when a running
// controller whose triggerId equals its id finishes.
struct ControllerSlot {
    SpriteController* controller = nullptr; // owned
    int32_t id = 0;
    int32_t triggerId = 0; // 0 for none
    float delay = 0;       // seconds before a running controller starts
};
