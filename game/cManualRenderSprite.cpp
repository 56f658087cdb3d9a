#include "game/cManualRenderSprite.h"

void cManualRenderSprite::RenderAt(int atX, int atY, int celNumber, Bitmap* target)
{
    SetPosition(float(atX), float(atY));
    SetCel(float(celNumber));
    RenderNow(target);
}

void cManualRenderSprite::RenderAt(int atX, int atY, Bitmap* target)
{
    SetPosition(float(atX), float(atY));
    RenderNow(target);
}

void cManualRenderSprite::RenderNow(Bitmap* target)
{
    Sprite::Render(target);
}
