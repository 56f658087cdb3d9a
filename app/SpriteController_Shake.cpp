#include "app/SpriteController_Shake.h"

#include <cmath>

#include "app/ControlledSprite.h"

SpriteController_Shake::SpriteController_Shake(float xAmplitude, float yAmplitude, float swingsPerSecond,
                                               float seconds)
    : amplitudeX(xAmplitude)
    , amplitudeY(yAmplitude)
    , frequency(swingsPerSecond)
    , duration(seconds)
{ }

void SpriteController_Shake::Start(ControlledSprite&, Sprite&)
{
    elapsed = 0;
}

void SpriteController_Shake::Update(ControlledSprite& record, Sprite&, float deltaTime)
{
    elapsed += deltaTime;
    if (!(elapsed < duration)) {
        Finish();
        return;
    }
    const float kTwoPi = 6.28318530718f;
    const float swing = (1.0f - elapsed / duration) * std::sin(kTwoPi * frequency * elapsed);
    record.offsetX += amplitudeX * swing;
    record.offsetY += amplitudeY * swing;
}
