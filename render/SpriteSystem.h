#pragma once

#include "core/Array.h"
#include "core/Singleton.h"

class Bitmap;
class SpriteEventListener;
class SpriteManager;

// Owns the sprite managers, kept sorted by ascending manager priority, and
// is what the frame loop updates and renders. Managers are visited from the
// highest priority to the lowest, so the lowest-priority manager is drawn
// last, on top. The default manager is where new sprites go.
class SpriteSystem : public Singleton<SpriteSystem> {
public:
    // Starts with one manager, the default.
    SpriteSystem();
    // Deletes every manager; their sprites are left without one.
    ~SpriteSystem() override;

    // Takes ownership of the manager, or only re-sorts it when it is
    // registered already; the first one becomes the default.
    void AddSpriteManager(SpriteManager* manager);
    // The default manager, made when there is none: the last registered
    // one, or a new one when none is.
    SpriteManager* GetDefaultSpriteManager();

    void Update(float deltaTime);
    void Render(Bitmap* target);

    // Listeners of the clicks of every registered manager.
    void AddListener(SpriteEventListener* listener);
    // Removes the first occurrence; nothing when absent.
    void RemoveListener(SpriteEventListener* listener);
    int GetListenerCount() const { return listeners.GetCount(); }
    SpriteEventListener* GetListener(int index) const { return listeners.Get(index); }

    bool IsRegistered(SpriteManager* manager) const;
    // Moves a registered manager to its place after a change of priority,
    // behind every manager of the same priority; nothing for another one.
    void ResortSpriteManager(SpriteManager* manager);

private:
    int IndexOf(SpriteManager* manager) const;
    void InsertSorted(SpriteManager* manager);

    Array<SpriteManager*> spriteManagers;
    SpriteManager* defaultSpriteManager = nullptr;
    Array<SpriteEventListener*> listeners;
};
