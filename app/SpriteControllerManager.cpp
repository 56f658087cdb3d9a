#include "app/SpriteControllerManager.h"

#include "app/ControlledSprite.h"
#include "app/ControllerSlot.h"
#include "app/SpriteController.h"

SpriteControllerManager::SpriteControllerManager()
    : controlledSprites(64)
{ }

SpriteControllerManager::~SpriteControllerManager()
{
    for (int i = 0; i < controlledSprites.GetCount(); ++i) {
        delete controlledSprites.Get(i);
    }
}

void SpriteControllerManager::Update(float deltaTime)
{
    // A record made from inside a controller's update is first updated in
    // the next frame, as its controllers are.
    const int recordsBefore = controlledSprites.GetCount();
    for (int i = 0; i < recordsBefore; ++i) {
        controlledSprites.Get(i)->Update(deltaTime);
    }
    for (int i = controlledSprites.GetCount() - 1; i >= 0; --i) {
        ControlledSprite* record = controlledSprites.Get(i);
        if (record->IsDone()) {
            controlledSprites.Remove(i);
            delete record;
        }
    }
}

ControlledSprite* SpriteControllerManager::FindRecord(Sprite* sprite) const
{
    for (int i = 0; i < controlledSprites.GetCount(); ++i) {
        if (controlledSprites.Get(i)->GetSprite() == sprite) {
            return controlledSprites.Get(i);
        }
    }
    return nullptr;
}

ControlledSprite* SpriteControllerManager::GetRecord(Sprite* sprite)
{
    ControlledSprite* record = FindRecord(sprite);
    if (!record) {
        record = new ControlledSprite(sprite);
        controlledSprites.Add(record);
    }
    return record;
}

void SpriteControllerManager::AddController(Sprite* sprite, SpriteController* controller, float delay,
                                            int32_t id, int32_t triggerId)
{
    if (!sprite || !controller) {
        delete controller;
        return;
    }
    ControlledSprite* record = GetRecord(sprite);
    ControllerSlot* slot = new ControllerSlot{controller, id, triggerId, delay};
    record->AddRunning(slot);
    // The update starts a controller only when its delay runs out; one
    // without a delay is started here so that every controller gets its
    // Start before its first Update.
    if (delay <= 0) {
        controller->Start(*record, *sprite);
    }
}

void SpriteControllerManager::AddTriggeredController(Sprite* sprite, SpriteController* controller, int32_t id,
                                                     int32_t triggerId)
{
    if (!sprite || !controller) {
        delete controller;
        return;
    }
    GetRecord(sprite)->AddWaiting(new ControllerSlot{controller, id, triggerId, 0});
}

void SpriteControllerManager::RemoveSprite(Sprite* sprite)
{
    for (int i = 0; i < controlledSprites.GetCount(); ++i) {
        ControlledSprite* record = controlledSprites.Get(i);
        if (record->GetSprite() == sprite) {
            controlledSprites.Remove(i);
            delete record;
            return;
        }
    }
}
