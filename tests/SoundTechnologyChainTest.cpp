// The start-up choice of a sound service's technology, as every backend
// makes it: where the command line starts the chain and how a technology
// that cannot be set up gives way to the next.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/SoundTechnologyChain.h"
#include "tests/support/RecordingOS.h"

namespace {

TEST(SoundTechnologyChain, CommandLineChoosesWhereToStart)
{
    const struct {
        const char* commandLine;
        int first;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"-window", 0},
        {"-forcewmm", 1},
        {"-window  -ForceWMM", 1},
        {"-forcewmmx -nosoundx", 0},
        {"-nosound", 2},
        {"-NOSOUND -forcewmm", 2},
        {"-forcewmm -nosound", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundTechnologyChain::FirstFromCommandLine(c.commandLine), c.first)
            << (c.commandLine ? c.commandLine : "(null)");
}

// A technology that sets up or not as it was told.
struct Technology {
    bool works;
    bool Setup() { return works; }
};

TEST(SoundTechnologyChain, FallsBackWithALineForEachFailure)
{
    const struct {
        int first;
        std::vector<bool> works; // by number
        int chosen;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {true, true, true}, 0, {}},
        {0, {false, true, true}, 1, {"Method failed for technology 0, falling back on technology 1\n"}},
        {0,
         {false, false, true},
         2,
         {"Method failed for technology 0, falling back on technology 1\n",
          "Method failed for technology 1, falling back on technology 2\n"}},
        {1,
         {true, false, false},
         3,
         {"Method failed for technology 1, falling back on technology 2\n",
          "Method failed for technology 2, falling back on technology 3\n"}},
        {2, {true, true, true}, 2, {}},
    };
    for (const auto& c : cases) {
        RecordingOS* os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        std::unique_ptr<Technology> technology;
        std::vector<int> made;
        const int chosen = SoundTechnologyChain::SetUp(c.first, technology, [&](int number) {
            made.push_back(number);
            return new Technology{c.works[size_t(number)]};
        });
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(technology != nullptr, chosen != SoundTechnologyChain::kNone);
        EXPECT_EQ(os->debugLines, c.lines);
        EXPECT_EQ(made.front(), c.first);
        Platform::Shutdown();
    }
}

} // namespace
