// datesim: plays many whole dates of Wooplume on a content file, for a few
// kinds of player, and prints how often each closing line ends them.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Application.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "tools/DateSimulator.h"
#include "tools/ParseWholeNumber.h"
#include "tools/UnreadableReason.h"

namespace {

// The help text goes to stdout for --help or -h and to stderr, after the problem, for any wrong
// usage.
const char kUsage[] = "usage: datesim CONTENT [--dates N] [--seed S]\n"
                      "Plays N whole dates (100000 by default) of the game's conversation on CONTENT,\n"
                      "data/Honeylines.xml or the folder that holds it, for each of four players:\n"
                      "  X to the end      pays compliments until the words run out;\n"
                      "  C for \"LINE\"      ends the date as soon as the meter stands where C brings\n"
                      "                    LINE or a warmer line (the warmest and the next);\n"
                      "  X or C at random  tosses a coin each turn after the first compliment.\n"
                      "It prints the share of the pairs in each affinity class, then per player the\n"
                      "share of the dates that end in each closing line and the compliments paid.\n"
                      "The dates are drawn from the seed S (1 by default), the same for each player.\n"
                      "Exit codes: 0 done, 1 unreadable content, 2 wrong usage, 3 a date broke the rules.\n";

constexpr int kDefaultDates = 100000;
// The parsed number of dates must lie from 1 to this cap; it is passed to ParseWholeNumber as the
// upper bound.
constexpr int kMostDates = 10000000;
// The largest value an int holds, so a seed parsed into an int always fits and converts to
// uint32_t unchanged.
constexpr int kMostSeed = 2147483647;
// An argument whose last path component is this name is taken as the file itself; any other
// argument is taken as the folder that holds it.
const char kContentName[] = "Honeylines.xml";
const char kCompliments[] = "Compliments";

int Usage(const char* problem)
{
    std::fprintf(stderr, "datesim: %s\n%s", problem, kUsage);
    // 2 is the wrong-usage exit code, so callers return Usage's result directly.
    return 2;
}

double Percent(long long part, long long whole)
{
    // A whole of 0 gives 0 rather than a division by zero; for example, 3 of 12 gives 25.0.
    return whole > 0 ? 100.0 * double(part) / double(whole) : 0;
}

void PrintContent(const char* path, const DateSimulator::Content& content)
{
    // Simulate calls this only after checking that verbs and nouns are both non-zero. For example,
    // 8 verbs and 10 nouns make 80 pairs, and 20 absurd pairs print as 25.0%.
    const int pairs = content.verbs * content.nouns;
    std::printf("%s: %d verbs and %d nouns make %d pairs: %.1f%% absurd, %.1f%% awkward, %.1f%% fitting;\n"
                "a compliment moves the meter by %+.3f on average.\n",
                path,
                content.verbs,
                content.nouns,
                pairs,
                Percent(content.pairsPerClass[0], pairs),
                Percent(content.pairsPerClass[1], pairs),
                Percent(content.pairsPerClass[2], pairs),
                double(content.meanEffect));
}

// Prints what the content offers, then the table, a line per player.
int Simulate(const char* file, const std::string& folder, int dates, uint32_t seed)
{
    DateSimulator simulator(folder);
    const DateSimulator::Content content = simulator.ReadContent();
    // Content with no words exits with 1, the unreadable-content code, before any date is played.
    if (content.verbs == 0 || content.nouns == 0) {
        std::fprintf(stderr, "datesim: %s: no verbs or no nouns: not the game's content\n", file);
        return 1;
    }
    PrintContent(file, content);
    std::printf("%d dates for each player, seed %u:\n\n", dates, unsigned(seed));

    // These headings are in the same coldest-first order as tally.endings, which the row loop
    // indexes by position.
    const std::vector<std::string> lines = DateSimulator::ClosingLines();
    const std::vector<DateSimulator::Strategy> strategies = DateSimulator::Strategies();
    // The longest strategy name sets the first column's width; the blank printed next pads the
    // heading row to match.
    size_t nameWidth = 0;
    for (const auto& strategy : strategies)
        nameWidth = std::max(nameWidth, strategy.name.size());
    std::printf("%-*s", int(nameWidth), "");
    for (const std::string& line : lines)
        std::printf("  %s", line.c_str());
    std::printf("  %s\n", kCompliments);
    for (const auto& strategy : strategies) {
        DateSimulator::Tally tally;
        std::string error;
        // The first strategy that fails exits with 3; rows for earlier strategies are already
        // printed.
        if (!simulator.Play(strategy, dates, seed, tally, error)) {
            std::fprintf(stderr, "datesim: %s: %s\n", strategy.name.c_str(), error.c_str());
            return 3;
        }
        // Each figure is right-aligned under its heading.
        std::printf("%-*s", int(nameWidth), strategy.name.c_str());
        for (size_t line = 0; line < lines.size(); ++line)
            std::printf("  %*.1f%%", int(lines[line].size()) - 1, Percent(tally.endings[line], tally.dates));
        // The mean compliments per date. tally.dates is at least 1 here, because dates is parsed
        // from 1 upward.
        std::printf("  %*.1f\n", int(std::strlen(kCompliments)), double(tally.compliments) / tally.dates);
        // Each row is flushed as soon as its strategy finishes, ahead of any later error on
        // stderr.
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    int dates = kDefaultDates;
    int seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // When the option is the last argument, the empty string stands in, so argv is never read
        // past its end.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (argument == "--dates" || argument == "--seed") {
            const bool isDates = argument == "--dates";
            const int low = isDates ? 1 : 0;
            const int high = isDates ? kMostDates : kMostSeed;
            // The conditional yields an int reference, so the parse writes straight into dates or
            // seed.
            if (!ParseWholeNumber(value, low, high, isDates ? dates : seed)) {
                const std::string problem = argument + " takes a whole number from " + std::to_string(low) +
                    " to " + std::to_string(high) + ", not \"" + value + "\"";
                return Usage(problem.c_str());
            }
            // Skips the value just consumed.
            ++i;
        } else if (!path && argument.compare(0, 2, "--") != 0) {
            path = argv[i];
        } else {
            return Usage(("unknown argument \"" + argument + "\"").c_str());
        }
    }
    if (!path)
        return Usage("no content named");

    // A folder holds the content under the game's name for it.
    std::string folder = path;
    std::string file = folder;
    const size_t slash = folder.find_last_of('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    // The folder keeps the trailing '/'. For example, "data/Honeylines.xml" gives the folder
    // "data/" with the file unchanged, and a bare "Honeylines.xml" gives the folder "".
    if (name == kContentName) {
        folder.resize(folder.size() - name.size());
    } else {
        // For example, "data" becomes the folder "data/" and the file "data/Honeylines.xml"; an
        // empty argument leaves the folder "" and the file "Honeylines.xml".
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        file = folder + kContentName;
    }
    // The file is checked before the engine starts, so a missing or unreadable file exits with 1
    // and a reason.
    if (const char* reason = UnreadableReason(file.c_str())) {
        std::fprintf(stderr, "datesim: %s: %s\n", file.c_str(), reason);
        return 1;
    }

    // The file system service is installed before the Application is built, since the simulator
    // reads content through it.
    Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
    int result = 0;
    {
        // The engine lives in this block so that it is destroyed before Platform::Shutdown; the
        // exit code is carried out in result.
        Application engine("datesim");
        result = Simulate(file.c_str(), folder, dates, uint32_t(seed));
    }
    Platform::Shutdown();
    return result;
}
