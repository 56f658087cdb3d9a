#pragma once

#include <cstdint>

#include "core/Array.h"
#include "core/StringId.h"

class Bitmap;
class Sprite;
class SpriteEventListener;

// A layer of sprites kept sorted by ascending priority (equal priorities in
// the order they came), drawn in that order under a common offset, and the
// router of mouse clicks to them. It refers to its sprites and listeners
// and owns neither; sprites still registered when it is deleted are left
// without a manager.
class SpriteManager {
public:
    SpriteManager();
    virtual ~SpriteManager();

    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Inserts after every sprite of the same or lower priority; a sprite
    // added twice is there twice.
    virtual void AddSprite(Sprite* sprite);
    // Removes the first occurrence; nothing when absent.
    virtual void RemoveSprite(Sprite* sprite);
    // Routes the mouse of this frame's InputManager (the cursor and the left
    // button) to the sprites, topmost first; nothing without an InputManager.
    virtual void Update(float deltaTime);
    // Draws every sprite, lowest priority first, moved by the offset.
    virtual void Render(Bitmap* target);
    // Listeners of this manager's clicks while it is not registered with
    // the SpriteSystem (the system's listeners hear them otherwise).
    virtual void AddListener(SpriteEventListener* listener);
    virtual void RemoveListener(SpriteEventListener* listener);
    // Place in the SpriteSystem: the highest is drawn first, the lowest on top.
    virtual float GetPriority() { return priority; }
    virtual void SetPriority(float newPriority);
    // Offset added to every sprite's position when drawing and taken off
    // the mouse position.
    virtual float GetX() { return x; }
    virtual float GetY() { return y; }
    virtual void SetPosition(float newX, float newY);
    virtual void SetX(float newX) { x = newX; }
    virtual void SetY(float newY) { y = newY; }

    // The click routing of Update with the mouse given: the cursor in
    // back-buffer pixels, whether the left button is down, and whether it
    // was let go in this frame. Each sprite from the topmost down gets
    // OnMouse; the first that takes a released click with an event sends
    // the event and ends the walk.
    void RouteMouse(float mouseX, float mouseY, bool buttonDown, bool released);

    int GetSpriteCount() const { return sprites.GetCount(); }

private:
    void SendEvent(StringId eventId, int32_t parameter);

    Array<Sprite*> sprites;
    Array<SpriteEventListener*> listeners;
    float x = 0;
    float y = 0;
    float priority = 0;
};
