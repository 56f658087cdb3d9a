#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The folders that may hold the game's files, in the order they are
    // searched: the working directory (""), the executable's folder, the
    // installed folder beside it and, last, the source tree's data folder,
    // for a build that was never installed (not in a package's build). Each
    // but the first ends in '/'.
    static std::vector<std::string> DataFolders();
    // The first of the folders that holds Honeylines.xml (folder is then
    // that folder), or Wooplume.zip instead, which is mounted (folder is
    // then "": the archive's names start at its root). False when none
    // holds either.
    static bool FindDataFolder(const std::vector<std::string>& folders, std::string& folder);

    cModeManager* GetModeManager() const { return modeManager; }
    cBitmapFont* GetFont() const { return font; }

private:
    cGame() = default;
    ~cGame();

    static cGame* instance;

    cModeManager* modeManager = nullptr;
    cBitmapFont* font = nullptr;
};
