#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "assets/cEasyXML.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "render/cBitmapFont.h"

namespace {

const std::string kData = QUIBB_GAME_DATA_DIR;

// The width of the speech bubble's body at its middle, less a margin of
// about a letter on each side: a line drawn centred must stay inside.
constexpr int kBubbleTextWidth = 500;

std::vector<std::string> Texts(cEasyXML& xml, const char* name)
{
    std::vector<std::string> texts;
    xml.EnterChildren();
    while (xml.FindNext(name))
        texts.push_back(xml.GetText() ? xml.GetText() : "");
    return texts;
}

// The game's words as the players meet them.
class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        application = new Application("Wooplume");
        cEasyXML xml((kData + "/Honeylines.xml").c_str());
        verbs = Texts(xml, "Verb");
        nouns = Texts(xml, "Honeyline");
        rows = Texts(xml, "Affinity");
        xml.EnterChildren();
        while (xml.FindNext("Response")) {
            const int affinity = xml.GetAttributeInt("affinity", -1);
            responses.push_back({affinity, xml.GetText() ? xml.GetText() : ""});
        }
    }
    void TearDown() override
    {
        delete application;
        Platform::Shutdown();
    }

    Application* application = nullptr;
    std::vector<std::string> verbs;
    std::vector<std::string> nouns;
    std::vector<std::string> rows;
    std::vector<std::pair<int, std::string>> responses;
};

TEST_F(GameContentTest, EveryNounHasARowOfAClassForEveryVerb)
{
    EXPECT_GE(verbs.size(), 12u);
    EXPECT_GE(nouns.size(), 12u);
    ASSERT_EQ(rows.size(), nouns.size());
    for (size_t noun = 0; noun < rows.size(); ++noun) {
        SCOPED_TRACE(nouns[noun]);
        EXPECT_EQ(rows[noun].size(), verbs.size());
        EXPECT_EQ(rows[noun].find_first_not_of("012"), std::string::npos) << rows[noun];
    }
    int perClass[3] = {};
    for (const auto& response : responses) {
        ASSERT_GE(response.first, 0) << response.second;
        ASSERT_LE(response.first, 2) << response.second;
        ++perClass[response.first];
    }
    for (int count : perClass)
        EXPECT_GE(count, 4);
}

// The game draws its lines without wrapping: every compliment the words can
// make, every answer and the game's own lines must fit the bubble.
TEST_F(GameContentTest, EveryLineFitsTheSpeechBubble)
{
    cBitmapFont font((kData + "/Fonts/Font.png").c_str(), 48, 56, 2, 20, 60, 1);
    auto width = [&font](const std::string& line) {
        font.DrawText(nullptr, 0, 0, line.c_str(), nullptr, 0, 2, 0, 0, 0);
        const TextLayoutItem* items = font.GetLayoutItems();
        const TextLayoutItem& last = items[line.size() - 1];
        return last.x + last.width - items[0].x;
    };
    std::vector<std::string> lines = {"How was your day?",
                                      "Masticate my.. err..",
                                      "You're losing it.",
                                      "We're finished.",
                                      "Call me sometime.",
                                      "Come to my place.",
                                      "Let's get married!."};
    for (const auto& verb : verbs)
        for (const auto& noun : nouns)
            lines.push_back(verb + " my " + noun + ".");
    for (const auto& response : responses)
        lines.push_back(response.second);
    for (const auto& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_LE(width(line), kBubbleTextWidth) << '"' << line << '"';
    }
}

} // namespace
