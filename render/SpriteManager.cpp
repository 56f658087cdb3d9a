#include "render/SpriteManager.h"

#include "app/InputManager.h"

#include "render/Sprite.h"
#include "render/SpriteEventListener.h"
#include "render/SpriteSystem.h"
#include "render/Truncate.h"

namespace {

constexpr int kLeftButton = 1;

} // namespace

SpriteManager::SpriteManager()
    : sprites(64)
    , listeners(64)
{ }

SpriteManager::~SpriteManager()
{
    // A sprite outlives its manager only when the system goes first; it must
    // not reach back into this one when it is destroyed.
    while (sprites.GetCount() > 0) {
        Sprite* sprite = sprites.Get(sprites.GetCount() - 1);
        sprites.Remove(sprites.GetCount() - 1);
        if (sprite->GetSpriteManager() == this) {
            sprite->SetSpriteManager(nullptr);
        }
    }
}

void SpriteManager::AddSprite(Sprite* sprite)
{
    const float key = sprite->GetPriority();
    int index = 0;
    while (index < sprites.GetCount() && !(sprites.Get(index)->GetPriority() > key)) {
        ++index;
    }
    sprites.InsertBefore(index, sprite);
}

void SpriteManager::RemoveSprite(Sprite* sprite)
{
    for (int i = 0; i < sprites.GetCount(); ++i) {
        if (sprites.Get(i) == sprite) {
            sprites.Remove(i);
            return;
        }
    }
}

void SpriteManager::Update(float)
{
    // Without input (a tool, a test) there is no mouse to route.
    if (!InputManager::Exists()) {
        return;
    }
    const InputManager* input = InputManager::GetInstance();
    RouteMouse(input->GetCursorX(),
               input->GetCursorY(),
               input->IsKeyDown(kLeftButton),
               input->WasKeyReleased(kLeftButton));
}

void SpriteManager::RouteMouse(float mouseX, float mouseY, bool buttonDown, bool released)
{
    const int localX = TruncateToInt(mouseX - x);
    const int localY = TruncateToInt(mouseY - y);
    for (int i = sprites.GetCount() - 1; i >= 0; --i) {
        // A sprite's OnMouse may take sprites away; what is gone is skipped.
        if (i >= sprites.GetCount()) {
            continue;
        }
        StringId eventId;
        int32_t parameter = 0;
        if (sprites.Get(i)->OnMouse(localX, localY, buttonDown, eventId, parameter) && released &&
            eventId != StringId()) {
            SendEvent(eventId, parameter);
            return;
        }
    }
}

void SpriteManager::SendEvent(StringId eventId, int32_t parameter)
{
    const bool registered = SpriteSystem::Exists() && SpriteSystem::GetInstance()->IsRegistered(this);
    // The count is read at every step: a listener may leave while it is told.
    if (registered) {
        SpriteSystem* system = SpriteSystem::GetInstance();
        for (int i = 0; i < system->GetListenerCount(); ++i) {
            system->GetListener(i)->OnSpriteEvent(eventId, parameter);
        }
        return;
    }
    for (int i = 0; i < listeners.GetCount(); ++i) {
        listeners.Get(i)->OnSpriteEvent(eventId, parameter);
    }
}

void SpriteManager::Render(Bitmap* target)
{
    for (int i = 0; i < sprites.GetCount(); ++i) {
        Sprite* sprite = sprites.Get(i);
        const float spriteX = sprite->GetX();
        const float spriteY = sprite->GetY();
        sprite->SetX(x + spriteX);
        sprite->SetY(y + spriteY);
        sprite->Render(target);
        sprite->SetX(spriteX);
        sprite->SetY(spriteY);
    }
}

void SpriteManager::AddListener(SpriteEventListener* listener)
{
    listeners.Add(listener);
}

void SpriteManager::RemoveListener(SpriteEventListener* listener)
{
    for (int i = 0; i < listeners.GetCount(); ++i) {
        if (listeners.Get(i) == listener) {
            listeners.Remove(i);
            return;
        }
    }
}

void SpriteManager::SetPriority(float newPriority)
{
    if (newPriority == priority) {
        return;
    }
    priority = newPriority;
    if (SpriteSystem::Exists()) {
        SpriteSystem::GetInstance()->ResortSpriteManager(this);
    }
}

void SpriteManager::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}
