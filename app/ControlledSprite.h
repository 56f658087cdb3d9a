#pragma once

#include <cstdint>

#include "core/Array.h"

class Sprite;
struct ControllerSlot;

// The SpriteControllerManager's record of one sprite: its controllers and
// what they add up to in a frame. Velocity moves the sprite for good; the
// offset displaces it for one frame only and is taken back at the start of
// the next update.
class ControlledSprite {
public:
    explicit ControlledSprite(Sprite* controlled);
    // Deletes every slot and its controller, running ones first.
    ~ControlledSprite();

    ControlledSprite(const ControlledSprite&) = delete;
    ControlledSprite& operator=(const ControlledSprite&) = delete;

    // Runs the controllers for one frame, moves the sprite, starts what the
    // finished ones trigger and deletes the finished ones.
    void Update(float deltaTime);

    Sprite* GetSprite() const { return sprite; }
    int GetActiveCount() const { return activeCount; }
    // No controller is left and the sprite stands at its base: a record
    // whose last update still displaced the sprite is kept for one more,
    // which takes the displacement back.
    bool IsDone() const { return activeCount == 0 && lastOffsetX == 0 && lastOffsetY == 0; }

    // Slots are owned from here on and counted as active.
    void AddRunning(ControllerSlot* slot);
    void AddWaiting(ControllerSlot* slot);

    // Accumulated by the controllers in each update; reset at its start.
    float velocityX = 0; // pixels per second
    float velocityY = 0;
    float offsetX = 0; // pixels, this frame only
    float offsetY = 0;

private:
    void StartTriggered();
    void DeleteFinished();

    Sprite* sprite;
    int32_t activeCount = 0;
    Array<ControllerSlot*> running;
    Array<ControllerSlot*> waiting;
    float lastOffsetX = 0;
    float lastOffsetY = 0;
};
