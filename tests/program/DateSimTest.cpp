// datesim as a writer runs it: on the game's content it must show the date
// balanced, and on small contents whose dates can be worked out by hand it
// must come to what the game's rules give.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempDirectory.h"

namespace {

const char kToTheEnd[] = "X to the end";
const char kForTheWedding[] = "C for \"Let's get married!.\"";
const char kForMyPlace[] = "C for \"Come to my place.\"";
const char kAtRandom[] = "X or C at random";
// The columns: the closing lines from the coldest, then the compliments.
constexpr int kEndings = 4;
constexpr int kWedding = 3;
constexpr int kCompliments = 4;

// The table's rows by player: the share of the dates each closing line
// ended, in percent, then the compliments paid on average. A name is parted
// from its figures by two spaces at least.
std::map<std::string, std::vector<double>> ReadTable(const std::string& out)
{
    std::map<std::string, std::vector<double>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t gap = line.find("  ");
        if (gap == 0 || gap == std::string::npos)
            continue;
        std::istringstream figures(line.substr(gap));
        std::vector<double>& row = rows[line.substr(0, gap)];
        std::string figure;
        while (figures >> figure)
            row.push_back(std::stod(figure));
    }
    return rows;
}

std::string Content(const std::vector<std::string>& verbs, const std::vector<std::string>& nouns,
                    char affinity)
{
    std::string xml = "<Honeylines>\n";
    for (const auto& verb : verbs)
        xml += "  <Verb>" + verb + "</Verb>\n";
    for (const auto& noun : nouns)
        xml += "  <Honeyline>" + noun + "</Honeyline><Affinity>" + std::string(verbs.size(), affinity) +
            "</Affinity>\n";
    for (int affinityClass = 0; affinityClass < 3; ++affinityClass)
        xml += "  <Response affinity=\"" + std::to_string(affinityClass) + "\">Hm.</Response>\n";
    return xml + "</Honeylines>\n";
}

CommandResult DateSim(const TempDirectory& dir, const std::string& arguments)
{
    return RunCommand(dir, "'" DATESIM_PATH "' " + arguments);
}

// Stopping as soon as the meter allows the wedding brings it in 40% of the
// dates at least; paying compliments to the end brings no closing line in
// more than half of them; and some player meets every closing line. Over
// 5000 dates a share is off by less than one point, nearly always.
TEST(DateSimTest, TheGameContentKeepsTheDateBalanced)
{
    TempDirectory dir;
    const CommandResult result = DateSim(dir, "'" QUIBB_GAME_DATA_DIR "/Honeylines.xml' --dates 5000");
    ASSERT_EQ(result.code, 0) << result.err;
    auto rows = ReadTable(result.out);
    for (const char* player : {kToTheEnd, kForTheWedding, kForMyPlace, kAtRandom})
        ASSERT_EQ(rows[player].size(), size_t(kEndings + 1)) << player << " in\n" << result.out;

    EXPECT_GE(rows[kForTheWedding][kWedding], 40.0) << result.out;
    for (int ending = 0; ending < kEndings; ++ending) {
        EXPECT_LE(rows[kToTheEnd][ending], 50.0) << result.out;
        double met = 0;
        for (const auto& row : rows)
            met += row.second[size_t(ending)];
        EXPECT_GT(met, 0.0) << "closing line " << ending << " never met in\n" << result.out;
    }
}

// From a meter of 0.3: a fitting pair adds 0.3, an absurd one takes 0.2,
// the meter holds within 0 and 1, and the press that finds the words run
// out takes 0.2 more; the closing line is chosen from where it stands.
TEST(DateSimTest, TheDatesComeToWhatTheRulesGive)
{
    const struct {
        char affinity;
        int verbs;
        int nouns;
        const char* player;
        std::vector<double> row;
    } cases[] = {
        // 0.6, 0.9, 1.0, 1.0, then 0.8.
        {'2', 4, 4, kToTheEnd, {0, 0, 100, 0, 4}},
        {'2', 4, 4, kForTheWedding, {0, 0, 0, 100, 3}},
        {'2', 4, 4, kForMyPlace, {0, 0, 100, 0, 2}},
        // 0.1, 0.0, 0.0, then 0.0: the nouns left over are never used.
        {'0', 3, 5, kToTheEnd, {100, 0, 0, 0, 3}},
        {'0', 3, 5, kForTheWedding, {100, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.player) + ", affinity " + c.affinity);
        TempDirectory dir;
        std::vector<std::string> verbs, nouns;
        for (int i = 0; i < c.verbs; ++i)
            verbs.push_back("V" + std::to_string(i));
        for (int i = 0; i < c.nouns; ++i)
            nouns.push_back("n" + std::to_string(i));
        dir.WriteFile("Honeylines.xml", Content(verbs, nouns, c.affinity));
        const CommandResult result = DateSim(dir, ". --dates 50");
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(ReadTable(result.out)[c.player], c.row) << result.out;
    }
}

TEST(DateSimTest, WrongUsageAndUnreadableContentSayWhatIsWrong)
{
    TempDirectory dir;
    dir.WriteFile("text/Honeylines.xml", "not XML at all");
    const struct {
        const char* arguments;
        int code;
        const char* message; // the tool's own, after what the engine says
    } cases[] = {
        {"", 2, "datesim: no content named"},
        {"text --dates 0", 2, "datesim: --dates takes a whole number from 1 to 10000000, not \"0\""},
        {"text --seed x1", 2, "datesim: --seed takes a whole number from 0 to 2147483647, not \"x1\""},
        {"text --fast", 2, "datesim: unknown argument \"--fast\""},
        {"nowhere", 1, "datesim: nowhere/Honeylines.xml: No such file or directory"},
        {"text/Honeylines.xml",
         1,
         "datesim: text/Honeylines.xml: no verbs or no nouns: not the game's content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result = DateSim(dir, c.arguments);
        EXPECT_EQ(result.code, c.code);
        const size_t start = result.err.find("datesim: ");
        ASSERT_NE(start, std::string::npos) << result.err;
        EXPECT_EQ(result.err.substr(start, result.err.find('\n', start) - start), c.message);
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
