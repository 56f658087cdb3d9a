#pragma once

#include "app/GameState.h"
#include "core/HashTable.h"
#include "core/HashTableKey_StringId.h"
#include "core/Singleton.h"
#include "core/StringId.h"

// Holds the current game state, switches to another by name behind a fade to
// black and back, and carries the program's orderly exit: an exit request
// waits until no fade is running.
class GameStateManager : public Singleton<GameStateManager> {
public:
    GameStateManager();
    ~GameStateManager() override;

    void Update(float deltaTime);

    void RequestExit() { exitRequested = true; }
    bool HasExited() const { return exited; }

    bool IsFadingIn() const { return fadingIn && !fadingOut; }
    bool IsFadingOut() const { return fadingOut && !fadingIn; }
    // Elapsed over total time of the one running fade; 0 when none or both run.
    float GetFadeLevel() const;

    // Deletes the current state, then makes the named one current (none when
    // the name is empty or unknown).
    void SwitchState(StringId id);

    // Makes a state known by name; registering a name again replaces its factory.
    void RegisterState(StringId id, GameStateFactory factory);

    // Asks for the named state: the current one fades out over fadeSeconds
    // (no fade when 0), then the switch happens in a later Update.
    void RequestState(StringId id, float fadeSeconds);

    // The fade-in run after every switch; 0 for none.
    void SetFadeInLength(float seconds) { fadeInLength = seconds; }

    StringId GetCurrentStateId() const { return currentStateId; }
    GameState* GetCurrentState() const { return currentState; }
    // Deletes the current state and forgets its name.
    void DeleteCurrentState();

private:
    bool exitRequested = false;
    bool exited = false;
    StringId currentStateId;
    GameState* currentState = nullptr;
    StringId nextStateId;
    bool fadingOut = false;
    bool fadingIn = false;
    float fadeInDuration = 0;
    float fadeInTime = 0;
    float fadeOutDuration = 0;
    float fadeOutTime = 0;
    float fadeInLength = 0;
    HashTable<HashTableKey_StringId, GameStateFactory> states;
};
