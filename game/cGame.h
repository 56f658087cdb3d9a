#pragma once

#include <cstdint>
#include <string>

class cBitmapFont;
class cModeManager;

// Wooplume: its one font and its mode manager. There is one game at a time,
// made by Create and reachable from all game code through GetInstance.
class cGame {
public:
    static constexpr int kScreenWidth = 626;
    static constexpr int kScreenHeight = 596;

    // Makes the game and publishes it, then loads the font and creates the
    // modes, each reading its files under dataFolder ("" for the working
    // directory, else a folder ending in '/'). The conversation draws its
    // words with the random seed. Needs the engine's managers.
    static void Create(const std::string& dataFolder, uint32_t randomSeed);
    // Deletes the mode manager, then the font; GetInstance is null after.
    static void Destroy();
    static cGame* GetInstance() { return instance; }

    // Where the game's files are. The working directory, the executable's
    // folder and the installed folder beside it are searched in that order;
    // the first that holds Honeylines.xml is the answer (with a trailing
    // '/', or "" for the working directory), and the first that holds
    // Wooplume.zip instead has the archive mounted, its names starting at
    // its root (""). With neither, the working directory.
    static std::string FindDataFolder();

    cModeManager* GetModeManager() const { return modeManager; }
    cBitmapFont* GetFont() const { return font; }

private:
    cGame() = default;
    ~cGame();

    static cGame* instance;

    cModeManager* modeManager = nullptr;
    cBitmapFont* font = nullptr;
};
