#include "game/cModeManager.h"

#include "app/InputManager.h"
#include "core/Diagnostics.h"
#include "game/cPlayMode.h"
#include "game/cStartupMode.h"

namespace {
constexpr int kKeyEscape = 27;
} // namespace

cModeManager::cModeManager(const std::string& dataFolder, uint32_t randomSeed)
{
    modes[kStartupMode] = new cStartupMode(dataFolder);
    modes[kPlayMode] = new cPlayMode(dataFolder, randomSeed);
}

cModeManager::~cModeManager()
{
    for (cGameMode*& mode : modes) {
        mode->Unload();
        delete mode;
        mode = nullptr;
    }
}

void cModeManager::SetNextMode(int mode, bool unload)
{
    QUIBB_ASSERT(mode == kNoMode || GetMode(mode), "no such game mode");
    if (mode != kNoMode && !GetMode(mode))
        return;
    nextMode = mode;
    unloadPrevious = unload;
}

cGameMode* cModeManager::GetMode(int mode) const
{
    return mode >= 0 && mode < kModeCount ? modes[mode] : nullptr;
}

void cModeManager::Update(float deltaTime)
{
    if (nextMode != kNoMode) {
        if (cGameMode* previous = GetMode(currentMode)) {
            previous->Leave();
            if (unloadPrevious)
                previous->Unload();
        }
        currentMode = nextMode;
        nextMode = kNoMode;
        modes[currentMode]->Load();
        modes[currentMode]->Enter();
    }
    if (cGameMode* current = GetMode(currentMode))
        current->Update(deltaTime);
    if (InputManager::GetInstance()->WasKeyPressed(kKeyEscape))
        quit = true;
}
