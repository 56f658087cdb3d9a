#pragma once

#include "render/Sprite.h"

class Bitmap;

// A sprite its owner draws when and where it likes: the sprite system's
// pass skips it (Render does nothing), and RenderAt draws it at a given
// place into the bitmap the owner is rendering. It keeps every other sprite
// property, which the drawing uses.
class cManualRenderSprite : public Sprite {
public:
    void Render(Bitmap*) override { }

    // Moves the sprite (the position stays afterwards), sets the cel, and draws.
    virtual void RenderAt(int atX, int atY, int celNumber, Bitmap* target);
    virtual void RenderAt(int atX, int atY, Bitmap* target);
    // Draws as a sprite of the system would: the current cel at the
    // position minus the origin, when visible.
    virtual void RenderNow(Bitmap* target);
};
