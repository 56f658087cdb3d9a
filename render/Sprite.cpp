#include "render/Sprite.h"

#include "app/SpriteControllerManager.h"
#include "assets/ResourceManager.h"
#include "render/Bitmap.h"
#include "render/SpriteManager.h"
#include "render/SpriteSystem.h"
#include "render/Truncate.h"

Sprite::Sprite()
{
    if (SpriteSystem::Exists()) {
        spriteManager = SpriteSystem::GetInstance()->GetDefaultSpriteManager();
        spriteManager->AddSprite(this);
    }
}

Sprite::~Sprite()
{
    if (spriteManager) {
        spriteManager->RemoveSprite(this);
    }
    if (SpriteControllerManager::Exists()) {
        SpriteControllerManager::GetInstance()->RemoveSprite(this);
    }
    ReleaseBitmapStrip(bitmap);
}

void Sprite::SetSpriteManager(SpriteManager* manager)
{
    if (manager == spriteManager) {
        return;
    }
    if (spriteManager) {
        spriteManager->RemoveSprite(this);
    }
    spriteManager = manager;
    if (spriteManager) {
        spriteManager->AddSprite(this);
    }
}

void Sprite::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void Sprite::SetOrigin(float newX, float newY)
{
    originX = newX;
    originY = newY;
}

void Sprite::SetPriority(float newPriority)
{
    if (newPriority == priority) {
        return;
    }
    // Out and in again: the sorted insertion puts it after its equals.
    if (spriteManager) {
        spriteManager->RemoveSprite(this);
    }
    priority = newPriority;
    if (spriteManager) {
        spriteManager->AddSprite(this);
    }
}

void Sprite::SetBitmap(BitmapStripRef strip)
{
    AssignBitmapStrip(bitmap, strip);
}

bool Sprite::Pick(int pickX, int pickY)
{
    if (bitmap.GetCelCount() == 0) {
        return false;
    }
    const int left = TruncateToInt(GetX() - GetOriginX());
    const int top = TruncateToInt(GetY() - GetOriginY());
    Bitmap* frame = bitmap.GetCel(TruncateToInt(GetCel()));
    // In 64 bits: a point and a position far apart must not wrap around.
    const long long frameX = static_cast<long long>(pickX) - left;
    const long long frameY = static_cast<long long>(pickY) - top;
    if (frameX < INT_MIN || frameX > INT_MAX || frameY < INT_MIN || frameY > INT_MAX) {
        return false;
    }
    return frame->GetPixelAlpha(int(frameX), int(frameY), Transformation_None) > 128;
}

void Sprite::Render(Bitmap* target)
{
    if (!GetVisible()) {
        return;
    }
    const int left = TruncateToInt(GetX() - GetOriginX());
    const int top = TruncateToInt(GetY() - GetOriginY());
    bitmap.BlitCel(TruncateToInt(GetCel()), target, left, top, GetColor(), GetAlpha(), transformation);
}

bool Sprite::OnMouse(int, int, bool, StringId&, int32_t&)
{
    return false;
}
