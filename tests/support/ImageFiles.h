#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The image fixtures under tests/data/images, and the game's own pictures.
namespace ImageFiles {

inline std::string Path(const std::string& name)
{
    return std::string(QUIBB_TEST_DATA_DIR) + "/images/" + name;
}

// The file's bytes, or an empty string when it cannot be read.
inline std::string Read(const std::string& name)
{
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of the program's data folder, as Read gives a fixture.
inline std::string ReadGameData(const std::string& name)
{
    std::ifstream in(std::string(QUIBB_GAME_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ImageFiles
