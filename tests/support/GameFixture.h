#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/InputManager.h"
#include "platform/Platform.h"
#include "render/Bitmap_16bit.h"
#include "support/BackendFileSystem.h"
#include "support/RecordingOS.h"
#include "support/TempDirectory.h"

// The game's pieces on the real engine, without a window: a data folder in
// a temporary directory, holding the content a test writes and the game's
// real pictures, font and music (copied from data/: not every system links
// folders), and a keyboard the test holds down frame by frame through the
// input manager.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 64; // exact in binary: timings add up exactly

    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
        application = new Application("Wooplume");
        for (const char* files : {"Texture", "Fonts", "Music"})
            std::filesystem::copy(std::filesystem::path(QUIBB_GAME_DATA_DIR) / files, directory.Root() / files,
                                  std::filesystem::copy_options::recursive);
        folder = directory.Root().string() + "/";
    }

    void TearDown() override
    {
        delete application;
        Platform::Shutdown();
    }

    // Content with the given words; rows[k] is noun k's affinity row.
    void WriteContent(const std::vector<std::string>& verbs, const std::vector<std::string>& nouns,
                      const std::vector<std::string>& rows,
                      const std::vector<std::pair<int, std::string>>& responses)
    {
        std::string xml = "<Honeylines>\n";
        for (const auto& verb : verbs)
            xml += "  <Verb>" + verb + "</Verb>\n";
        for (const auto& noun : nouns)
            xml += "  <Honeyline>" + noun + "</Honeyline>\n";
        for (const auto& row : rows)
            xml += "  <Affinity>" + row + "</Affinity>\n";
        for (const auto& response : responses)
            xml += "  <Response affinity=\"" + std::to_string(response.first) + "\">" + response.second +
                "</Response>\n";
        directory.WriteFile("Honeylines.xml", xml + "</Honeylines>\n");
    }

    // The keys held in this frame; every other key is up.
    void Hold(std::initializer_list<int> keys)
    {
        InputFrame previous = held;
        held = InputFrame();
        for (int key : keys)
            held.keys[key] = 1;
        InputManager::GetInstance()->SetFrame(previous, held);
    }

    RecordingOS* os = nullptr;
    Application* application = nullptr;
    TempDirectory directory;
    std::string folder;
    InputFrame held;
};
