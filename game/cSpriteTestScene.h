#pragma once

#include "render/Bitmap_16bit.h"
#include "render/Sprite.h"
#include "render/cBitmapFont.h"

// What the program shows until the game's own scenes exist: the test
// pattern as a background, with sprites from an imported PNG with alpha
// (plain, tinted and rotated) and an imported GIF cycling its cels, moved
// and shaken by sprite controllers, and a line of text in the game's font,
// so that the import and drawing paths can be judged by eye.
class cSpriteTestScene {
public:
    cSpriteTestScene(int width, int height);

    void Update(float deltaTime);

private:
    // The pattern, drawn once, copied into the frame first every frame.
    class cBackground : public Sprite {
    public:
        cBackground(int width, int height);
        void Render(Bitmap* target) override;

    private:
        Bitmap_16bit pattern;
    };

    // A line of text in the game's font, white over a black shadow.
    class cCaption : public Sprite {
    public:
        explicit cCaption(cBitmapFont& captionFont);
        void Render(Bitmap* target) override;

    private:
        cBitmapFont& font;
    };

    void StartMoves();

    cBackground background;
    Sprite disc;
    Sprite tintedDisc;
    Sprite rotatedDisc;
    Sprite spinner;
    int width;
    cBitmapFont font;
    cCaption caption;
};
