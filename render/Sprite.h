#pragma once

#include <cstdint>

#include "core/StringId.h"
#include "render/BitmapStripRef.h"

class Bitmap;
class SpriteManager;

// Anything shown on screen: a frame of a strip at a position, tinted,
// translucent and transformed, drawn every frame by its SpriteManager.
// Made while a SpriteSystem exists, a sprite joins the default manager;
// made without one, it belongs to no manager and is never drawn by the
// system. Subclasses draw themselves by overriding Render, and take clicks
// by overriding OnMouse.
class Sprite {
public:
    Sprite();
    // Leaves its manager, drops its controllers and releases its strip.
    virtual ~Sprite();

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    virtual SpriteManager* GetSpriteManager() { return spriteManager; }
    // Moves the sprite from its manager to another (none for null).
    virtual void SetSpriteManager(SpriteManager* manager);

    virtual float GetX() { return x; }
    virtual float GetY() { return y; }
    virtual void SetPosition(float newX, float newY);
    virtual void SetX(float newX) { x = newX; }
    virtual void SetY(float newY) { y = newY; }
    // The point of the frame placed at the position.
    virtual float GetOriginX() { return originX; }
    virtual float GetOriginY() { return originY; }
    virtual void SetOrigin(float newX, float newY);
    virtual void SetOriginX(float newX) { originX = newX; }
    virtual void SetOriginY(float newY) { originY = newY; }
    virtual bool GetVisible() { return visible; }
    virtual void SetVisible(bool show) { visible = show; }
    virtual uint16_t GetColor() { return color; }
    virtual void SetColor(uint16_t tint) { color = tint; }
    virtual uint8_t GetAlpha() { return alpha; }
    virtual void SetAlpha(uint8_t opacity) { alpha = opacity; }
    // Drawing order within the manager: larger is drawn later, on top.
    virtual float GetPriority() { return priority; }
    // A changed priority moves the sprite behind every sprite of the same
    // priority in its manager.
    virtual void SetPriority(float newPriority);
    // The frame number, truncated toward zero when used.
    virtual float GetCel() { return cel; }
    virtual void SetCel(float newCel) { cel = newCel; }
    virtual BitmapStripRef& GetBitmap() { return bitmap; }
    // Counts a reference to the given strip and lets go of the old one.
    virtual void SetBitmap(BitmapStripRef strip);
    virtual void SetTransformation(int newTransformation) { transformation = newTransformation; }

    // Whether the current frame is more than half opaque (alpha above 128)
    // at the point, in the manager's coordinates. The manager's offset, the
    // visibility and the transformation play no part.
    virtual bool Pick(int pickX, int pickY);

    // Draws the current frame at the position minus the origin, both
    // truncated toward zero, with the colour, alpha and transformation.
    virtual void Render(Bitmap* target);

    // The mouse at (mouseX, mouseY) in the manager's coordinates. A sprite
    // that takes the click answers true and may name an event, sent to the
    // listeners when the button has just been released.
    virtual bool OnMouse(int mouseX, int mouseY, bool buttonDown, StringId& eventId, int32_t& parameter);

private:
    SpriteManager* spriteManager = nullptr;
    float x = 0;
    float y = 0;
    float originX = 0;
    float originY = 0;
    bool visible = true;
    uint16_t color = 0xFFFF;
    uint8_t alpha = 255;
    float priority = 0;
    float cel = 0;
    BitmapStripRef bitmap;
    int32_t transformation = 0;
};
