#include "app/SpriteController_MoveTo.h"

#include "app/ControlledSprite.h"
#include "render/Sprite.h"

SpriteController_MoveTo::SpriteController_MoveTo(float toX, float toY, float seconds)
    : targetX(toX)
    , targetY(toY)
    , duration(seconds)
{ }

void SpriteController_MoveTo::Start(ControlledSprite&, Sprite&)
{
    elapsed = 0;
}

void SpriteController_MoveTo::Update(ControlledSprite& record, Sprite& sprite, float deltaTime)
{
    if (deltaTime <= 0) {
        return;
    }
    // The speed is worked out again every frame from what is left of the
    // way and of the time: frames of any length add up to the point itself,
    // and a sprite pushed aside meanwhile still arrives.
    const float left = duration - elapsed;
    elapsed += deltaTime;
    const float time = left > deltaTime ? left : deltaTime;
    record.velocityX += (targetX - sprite.GetX()) / time;
    record.velocityY += (targetY - sprite.GetY()) / time;
    if (left <= deltaTime) {
        Finish();
    }
}
