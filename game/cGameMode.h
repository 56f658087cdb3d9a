#pragma once

#include "render/Sprite.h"

class Bitmap;

// One screen of the game. A mode is a sprite, so the sprite system draws it
// with the frame, but only while it is active (entered and not left). The
// mode manager loads, enters, updates, leaves and unloads it through the
// plain operations below, which keep the flags and call the hooks.
class cGameMode : public Sprite {
public:
    cGameMode() = default;
    ~cGameMode() override = default;

    void Render(Bitmap* target) override;

    // Load and Unload call their hook only when the flag changes; Enter
    // and Leave call theirs every time.
    void Load();
    void Unload();
    void Enter();
    void Leave();
    // Only while loaded.
    void Update(float deltaTime);

    bool IsLoaded() const { return loaded; }
    bool IsActive() const { return active; }

protected:
    virtual void OnLoad() = 0;
    virtual void OnUnload() = 0;
    virtual void OnEnter() { }
    virtual void OnLeave() { }
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnRender(Bitmap* target) = 0;

private:
    bool loaded = false;
    bool active = false;
};
