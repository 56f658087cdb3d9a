#include "game/cGameMode.h"

void cGameMode::Render(Bitmap* target)
{
    if (active)
        OnRender(target);
}

void cGameMode::Load()
{
    if (loaded)
        return;
    loaded = true;
    OnLoad();
}

void cGameMode::Unload()
{
    if (!loaded)
        return;
    loaded = false;
    OnUnload();
}

void cGameMode::Enter()
{
    active = true;
    OnEnter();
}

void cGameMode::Leave()
{
    active = false;
    OnLeave();
}

void cGameMode::Update(float deltaTime)
{
    if (loaded)
        OnUpdate(deltaTime);
}
