#include "app/ControlledSprite.h"

#include "app/ControllerSlot.h"
#include "app/SpriteController.h"
#include "render/Sprite.h"

namespace {

void DeleteSlot(ControllerSlot* slot)
{
    delete slot->controller;
    delete slot;
}

} // namespace

ControlledSprite::ControlledSprite(Sprite* controlled)
    : sprite(controlled)
{ }

ControlledSprite::~ControlledSprite()
{
    for (int i = 0; i < running.GetCount(); ++i) {
        DeleteSlot(running.Get(i));
    }
    for (int i = 0; i < waiting.GetCount(); ++i) {
        DeleteSlot(waiting.Get(i));
    }
}

void ControlledSprite::AddRunning(ControllerSlot* slot)
{
    running.Add(slot);
    ++activeCount;
}

void ControlledSprite::AddWaiting(ControllerSlot* slot)
{
    waiting.Add(slot);
    ++activeCount;
}

void ControlledSprite::Update(float deltaTime)
{
    velocityX = velocityY = offsetX = offsetY = 0;
    const float baseX = sprite->GetX() - lastOffsetX;
    const float baseY = sprite->GetY() - lastOffsetY;
    sprite->SetPosition(baseX, baseY);

    // Controllers added from inside an update wait for the next frame: their
    // Start came when they were added, and a first update in the same frame
    // would follow it at once.
    const int runningBefore = running.GetCount();
    for (int i = 0; i < runningBefore; ++i) {
        ControllerSlot* slot = running.Get(i);
        if (slot->delay <= 0) {
            slot->controller->Update(*this, *sprite, deltaTime);
            continue;
        }
        slot->delay -= deltaTime;
        // Started in the frame its delay runs out; its first update is next frame's.
        if (slot->delay <= 0) {
            slot->controller->Start(*this, *sprite);
        }
    }

    sprite->SetPosition(baseX + velocityX * deltaTime + offsetX, baseY + velocityY * deltaTime + offsetY);
    lastOffsetX = offsetX;
    lastOffsetY = offsetY;

    StartTriggered();
    DeleteFinished();
}

void ControlledSprite::StartTriggered()
{
    // Slots moved to running here are visited too, so one finish can set
    // off a chain within the frame.
    for (int i = 0; i < running.GetCount(); ++i) {
        const ControllerSlot* finished = running.Get(i);
        if (!finished->controller->IsFinished() || finished->triggerId == 0) {
            continue;
        }
        for (int w = waiting.GetCount() - 1; w >= 0; --w) {
            ControllerSlot* slot = waiting.Get(w);
            if (slot->id != finished->triggerId) {
                continue;
            }
            slot->controller->Start(*this, *sprite);
            waiting.Remove(w);
            running.Add(slot);
        }
    }
}

void ControlledSprite::DeleteFinished()
{
    for (int i = running.GetCount() - 1; i >= 0; --i) {
        ControllerSlot* slot = running.Get(i);
        if (!slot->controller->IsFinished()) {
            continue;
        }
        running.Remove(i);
        DeleteSlot(slot);
        if (activeCount > 0) {
            --activeCount;
        }
    }
}
