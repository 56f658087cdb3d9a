#include "app/GameStateManager.h"

#include "core/HashTableIterator.h"

namespace {

// Runs a fade on, and switches it off in the update after it reached its
// end, so that its end value is shown for one frame.
void AdvanceFade(bool& fading, float& time, float duration, float deltaTime)
{
    if (!fading)
        return;
    if (duration <= time) {
        fading = false;
        return;
    }
    time += deltaTime;
    if (time > duration)
        time = duration;
}

} // namespace

GameStateManager::GameStateManager()
    : currentStateId("STATE_NOT_SET")
{ }

GameStateManager::~GameStateManager()
{
    DeleteCurrentState();
}

void GameStateManager::DeleteCurrentState()
{
    delete currentState;
    currentState = nullptr;
    currentStateId = StringId();
}

void GameStateManager::Update(float deltaTime)
{
    AdvanceFade(fadingOut, fadeOutTime, fadeOutDuration, deltaTime);
    AdvanceFade(fadingIn, fadeInTime, fadeInDuration, deltaTime);
    bool fading = fadingOut || fadingIn;

    if (exitRequested && !fading) {
        DeleteCurrentState();
        exited = true;
        return;
    }

    if (nextStateId != StringId() && !fading) {
        StringId next = nextStateId;
        nextStateId = StringId();
        SwitchState(next);
        if (fadeInLength > 0) {
            fadingIn = true;
            fadeInDuration = fadeInLength;
            fadeInTime = 0;
        }
    }

    if (currentState)
        currentState->Update(deltaTime);
}

float GameStateManager::GetFadeLevel() const
{
    if (IsFadingIn())
        return fadeInTime / fadeInDuration;
    if (IsFadingOut())
        return fadeOutTime / fadeOutDuration;
    return 0;
}

void GameStateManager::SwitchState(StringId id)
{
    if (currentState)
        DeleteCurrentState();
    if (id == StringId())
        return;
    HashTableIterator<HashTableKey_StringId, GameStateFactory> it(states);
    if (!it.Find(HashTableKey_StringId(id)))
        return;
    GameStateFactory factory = it.GetCurrent();
    if (!factory)
        return;
    currentStateId = id;
    currentState = factory();
}

void GameStateManager::RegisterState(StringId id, GameStateFactory factory)
{
    HashTableKey_StringId key(id);
    HashTableIterator<HashTableKey_StringId, GameStateFactory> it(states);
    if (it.Find(key))
        it.GetCurrent() = factory;
    else
        states.Insert(key, factory);
}

void GameStateManager::RequestState(StringId id, float fadeSeconds)
{
    nextStateId = id;
    if (fadeSeconds > 0) {
        fadingOut = true;
        fadeOutDuration = fadeSeconds;
        fadeOutTime = 0;
    }
}
