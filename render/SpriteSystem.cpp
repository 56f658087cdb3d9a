#include "render/SpriteSystem.h"

#include "render/SpriteManager.h"

SpriteSystem::SpriteSystem()
    : spriteManagers(64)
    , listeners(64)
{
    AddSpriteManager(new SpriteManager);
}

SpriteSystem::~SpriteSystem()
{
    for (int i = 0; i < spriteManagers.GetCount(); ++i) {
        delete spriteManagers.Get(i);
    }
}

int SpriteSystem::IndexOf(SpriteManager* manager) const
{
    for (int i = 0; i < spriteManagers.GetCount(); ++i) {
        if (spriteManagers.Get(i) == manager) {
            return i;
        }
    }
    return -1;
}

bool SpriteSystem::IsRegistered(SpriteManager* manager) const
{
    return IndexOf(manager) >= 0;
}

void SpriteSystem::InsertSorted(SpriteManager* manager)
{
    const float key = manager->GetPriority();
    int index = 0;
    while (index < spriteManagers.GetCount() && !(spriteManagers.Get(index)->GetPriority() > key)) {
        ++index;
    }
    spriteManagers.InsertBefore(index, manager);
}

void SpriteSystem::ResortSpriteManager(SpriteManager* manager)
{
    const int index = IndexOf(manager);
    if (index < 0) {
        return;
    }
    spriteManagers.Remove(index);
    InsertSorted(manager);
}

void SpriteSystem::AddSpriteManager(SpriteManager* manager)
{
    if (!manager) {
        return;
    }
    if (!IsRegistered(manager)) {
        spriteManagers.Add(manager);
    }
    ResortSpriteManager(manager);
    if (!defaultSpriteManager) {
        defaultSpriteManager = manager;
    }
}

SpriteManager* SpriteSystem::GetDefaultSpriteManager()
{
    if (!defaultSpriteManager) {
        if (spriteManagers.GetCount() > 0) {
            defaultSpriteManager = spriteManagers.Get(spriteManagers.GetCount() - 1);
        } else {
            AddSpriteManager(new SpriteManager);
        }
    }
    return defaultSpriteManager;
}

void SpriteSystem::Update(float deltaTime)
{
    for (int i = spriteManagers.GetCount() - 1; i >= 0; --i) {
        spriteManagers.Get(i)->Update(deltaTime);
    }
}

void SpriteSystem::Render(Bitmap* target)
{
    for (int i = spriteManagers.GetCount() - 1; i >= 0; --i) {
        spriteManagers.Get(i)->Render(target);
    }
}

void SpriteSystem::AddListener(SpriteEventListener* listener)
{
    listeners.Add(listener);
}

void SpriteSystem::RemoveListener(SpriteEventListener* listener)
{
    for (int i = 0; i < listeners.GetCount(); ++i) {
        if (listeners.Get(i) == listener) {
            listeners.Remove(i);
            return;
        }
    }
}
