#pragma once

#include "app/SpriteController.h"

// Shakes the sprite about its place for a time: a sine swing of the given
// amplitudes (pixels, each axis) and frequency (swings per second) that dies
// away linearly. It works through the record's offset, so the sprite is back
// at its place the frame the shake ends.
class SpriteController_Shake : public SpriteController {
public:
    SpriteController_Shake(float amplitudeX, float amplitudeY, float frequency, float duration);

    void Update(ControlledSprite& record, Sprite& sprite, float deltaTime) override;
    void Start(ControlledSprite& record, Sprite& sprite) override;

private:
    float amplitudeX;
    float amplitudeY;
    float frequency;
    float duration;
    float elapsed = 0;
};
