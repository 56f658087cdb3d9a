#pragma once

#include <cstdint>
#include <string>

class cGameMode;

// Switches between the game's two modes, the splash and the conversation,
// and carries the request to end the game.
class cModeManager {
public:
    static constexpr int kStartupMode = 0;
    static constexpr int kPlayMode = 1;
    static constexpr int kNoMode = 3;

    // Creates both modes (the conversation reads its content now), with
    // their files under dataFolder ("" for the working directory, else a
    // folder ending in '/'); the splash is requested for the first update.
    cModeManager(const std::string& dataFolder, uint32_t randomSeed);
    // Unloads and deletes the modes in order.
    ~cModeManager();

    cModeManager(const cModeManager&) = delete;
    cModeManager& operator=(const cModeManager&) = delete;

    // The switch happens at the start of the next Update; unloadPrevious
    // says whether the mode left is unloaded. kNoMode withdraws a request.
    void SetNextMode(int mode, bool unloadPrevious);
    void Quit() { quit = true; }
    bool HasQuit() const { return quit; }

    // Once a frame: switches mode if one was requested, updates the current
    // mode, and quits when Escape went down in this frame.
    void Update(float deltaTime);

    int GetCurrentMode() const { return currentMode; }
    // Null for an index other than kStartupMode and kPlayMode.
    cGameMode* GetMode(int mode) const;

private:
    static constexpr int kModeCount = 2;

    int currentMode = kNoMode;
    int nextMode = kStartupMode;
    bool unloadPrevious = true;
    cGameMode* modes[kModeCount] = {};
    bool quit = false;
};
