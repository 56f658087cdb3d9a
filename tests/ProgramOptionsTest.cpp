#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

TEST(ProgramOptions, HelpIsAskedForInAnyOfItsSpellings)
{
    for (const char* line : {"--help", "-window --HELP", "-h", "-?", " -help "})
        EXPECT_TRUE(ProgramOptions::AsksForHelp(line)) << line;
    for (const char* line : {"", "-window", "--helpme", "-replay -help-file"})
        EXPECT_FALSE(ProgramOptions::AsksForHelp(line)) << line;
    EXPECT_FALSE(ProgramOptions::AsksForHelp(nullptr));
}

// Every option of the screen, the sound and the journal is known, in any
// case; a file name after -record or -replay is the option's, not a word of
// its own, even when it looks like an option.
TEST(ProgramOptions, WordsNoOptionTakesAreNamed)
{
    const struct {
        const char* line;
        std::vector<std::string> unknown;
    } cases[] = {
        {"-window -showfps -forceddraw -forcegdi -nosound -forcewmm -fast", {}},
        {"-WINDOW  -replay date.rec -record -fast", {}},
        {"-windwo -window", {"-windwo"}},
        {"--window x -nosound y", {"--window", "x", "y"}},
        {"-replay", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramOptions::Unknown(c.line), c.unknown) << c.line;
}

TEST(ProgramOptions, HelpListsEveryOptionOnALine)
{
    const std::string help = ProgramOptions::Help("wooplume");
    EXPECT_EQ(help.rfind("usage: wooplume [option...]\n", 0), 0u);
    for (const char* line : {"\n  -window ", "\n  -replay FILE ", "\n  -nosound ", "\n  -fast "})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

} // namespace
