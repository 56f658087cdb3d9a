#pragma once

// A screen of the game driven by the GameStateManager.
class GameState {
public:
    virtual ~GameState() = default;
    virtual void Update(float deltaTime) = 0;
};

// Makes a new state; registered with the GameStateManager under a name.
using GameStateFactory = GameState* (*)();
