#pragma once

#include <cstdint>

#include "app/GameStateManager.h"
#include "app/InputManager.h"
#include "app/SpriteControllerManager.h"
#include "assets/ArchiveManager.h"
#include "assets/ResourceManager.h"
#include "audio/Audio.h"
#include "audio/MusicManager.h"
#include "render/SpriteSystem.h"

class BackBuffer;

// Owns the engine's managers, constructed in a fixed order and destroyed in
// reverse, and runs the engine's part of every frame.
class Application {
public:
    explicit Application(const char* windowTitle);
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Update(float deltaTime);

    // Draws and presents the frame and yields to the system (its messages,
    // and a sleep while the window has no focus); with present false the
    // frame is drawn only, the screen keeps an earlier one and nothing
    // waits. False once the program's exit has been carried out. F12 saves
    // the frame as a PNG (see Screenshot).
    bool Render(float deltaTime, BackBuffer& backBuffer, bool present = true);

    // The RGB565 grey that the current fade of the game states turns into:
    // 0xFFFF when no fade or both run.
    static uint16_t FadeColor(const GameStateManager& states);

private:
    // Constructed in this order, destroyed in reverse.
    ArchiveManager archiveManager;
    InputManager inputManager;
    Audio audio;
    MusicManager musicManager;
    SpriteSystem spriteSystem;
    SpriteControllerManager spriteControllerManager;
    ResourceManager resourceManager;
    GameStateManager gameStateManager;
};
