#pragma once

#include "app/SpriteController.h"

// Moves the sprite in a straight line to a point, at an even speed, over a
// time counted from its start, and finishes on the point. It moves the
// sprite through its record's velocity, so the move stays after it ends and
// adds up with what other controllers do.
class SpriteController_MoveTo : public SpriteController {
public:
    // A duration of 0 or less arrives in the first update.
    SpriteController_MoveTo(float targetX, float targetY, float duration);

    void Update(ControlledSprite& record, Sprite& sprite, float deltaTime) override;
    void Start(ControlledSprite& record, Sprite& sprite) override;

private:
    float targetX;
    float targetY;
    float duration;
    float elapsed = 0;
};
