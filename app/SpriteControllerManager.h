#pragma once

#include <cstdint>

#include "core/Array.h"
#include "core/Singleton.h"

class ControlledSprite;
class Sprite;
class SpriteController;

// Runs the controllers of every controlled sprite once per frame, before
// the sprites are updated and drawn. A sprite's record goes when its last
// controller has finished and the sprite is back from any offset, or when
// the sprite is destroyed.
//
// Chaining: a controller added with AddController runs after its delay; one
// added with AddTriggeredController waits until a running controller of
// the same sprite whose triggerId equals the waiting one's id finishes.
class SpriteControllerManager : public Singleton<SpriteControllerManager> {
public:
    SpriteControllerManager();
    // Deletes every record with its controllers.
    ~SpriteControllerManager() override;

    void Update(float deltaTime);

    // Gives the sprite the controller, owned from here on, which starts once
    // the delay (seconds) has run out: at once, with its first update in the
    // next frame, for a delay of 0 or less. When it finishes it starts the
    // sprite's waiting controllers whose id is its triggerId (0 for none).
    // With a null sprite the controller is deleted.
    void AddController(Sprite* sprite, SpriteController* controller, float delay, int32_t id,
                       int32_t triggerId);

    // Gives the sprite a controller that waits until a running controller
    // whose triggerId is this id finishes; it then starts, and runs from the
    // next frame on. A waiting controller keeps the sprite's record until it
    // has run, or until the sprite is destroyed.
    void AddTriggeredController(Sprite* sprite, SpriteController* controller, int32_t id, int32_t triggerId);

    // Deletes the sprite's record with all its controllers, if it has one.
    void RemoveSprite(Sprite* sprite);

    int GetRecordCount() const { return controlledSprites.GetCount(); }

private:
    // The sprite's record, or null when it has none.
    ControlledSprite* FindRecord(Sprite* sprite) const;
    // The sprite's record, made when it has none.
    ControlledSprite* GetRecord(Sprite* sprite);

    Array<ControlledSprite*> controlledSprites;
};
