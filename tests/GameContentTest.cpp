#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "assets/cEasyXML.h"
#include "platform/Platform.h"
#include "render/cBitmapFont.h"
#include "tests/support/BackendFileSystem.h"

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
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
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
    // Answers of a class come in turn: with eight, a date rarely hears one
    // twice.
    int perClass[3] = {};
    for (const auto& response : responses) {
        ASSERT_GE(response.first, 0) << response.second;
        ASSERT_LE(response.first, 2) << response.second;
        ++perClass[response.first];
    }
    for (int count : perClass)
        EXPECT_GE(count, 8);
}

// The words of a line in lower case, without their punctuation.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words(1);
    for (char c : line) {
        if (c == ' ') {
            if (!words.back().empty())
                words.emplace_back();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
            words.back() += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// One date hears many answers: none may echo another, neither by two words
// in a row nor by its last word.
TEST_F(GameContentTest, NoTwoAnswersShareAPhraseOrAnEnding)
{
    std::map<std::string, std::string> phrases;
    std::map<std::string, std::string> endings;
    for (const auto& response : responses) {
        const std::string& answer = response.second;
        const std::vector<std::string> words = Words(answer);
        ASSERT_FALSE(words.empty()) << '"' << answer << '"';
        std::set<std::string> own;
        for (size_t i = 0; i + 1 < words.size(); ++i)
            own.insert(words[i] + ' ' + words[i + 1]);
        for (const std::string& phrase : own) {
            const auto [first, isNew] = phrases.emplace(phrase, answer);
            EXPECT_TRUE(isNew) << '"' << phrase << "\" in \"" << first->second << "\" and \"" << answer
                               << '"';
        }
        const auto [first, isNew] = endings.emplace(words.back(), answer);
        EXPECT_TRUE(isNew) << '"' << first->second << "\" and \"" << answer << "\" end alike";
    }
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
