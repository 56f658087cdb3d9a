#include "tools/DateSimulator.h"

#include <algorithm>

#include "app/InputFrame.h"
#include "app/InputManager.h"
#include "game/cPlayMode.h"

namespace {

constexpr int kKeyC = 67;
constexpr int kKeyX = 88;

// Every timer of the date is a whole number of half seconds and the meter
// always comes to rest exactly on its target, so a date goes the same way at
// any step; half a second takes 30 times fewer updates than frames.
constexpr float kStep = 0.5f;
// A turn takes about 12 s of the date; one that takes 100 s never ends.
constexpr int kMostUpdatesPerTurn = 200;

int LineIndex(const std::vector<std::string>& lines, const std::string& line)
{
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : int(found - lines.begin());
}

} // namespace

DateSimulator::DateSimulator(const std::string& dataFolder)
    : folder(dataFolder)
    , closingLines(ClosingLines())
{ }

DateSimulator::~DateSimulator() = default;

std::vector<std::string> DateSimulator::ClosingLines()
{
    // Read at every thousandth of the meter's range: a closing line holds
    // for far longer than that.
    std::vector<std::string> lines;
    for (int step = 0; step <= 1000; ++step) {
        const char* line = cPlayMode::ClosingLine(float(step) / 1000.0f);
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }
    return lines;
}

std::vector<DateSimulator::Strategy> DateSimulator::Strategies()
{
    const std::vector<std::string> lines = ClosingLines();
    const int warmest = int(lines.size()) - 1;
    return {
        {"X to the end", -1, false},
        {"C for \"" + lines[size_t(warmest)] + "\"", warmest, false},
        {"C for \"" + lines[size_t(warmest - 1)] + "\"", warmest - 1, false},
        {"X or C at random", -1, true},
    };
}

DateSimulator::Content DateSimulator::ReadContent() const
{
    const cPlayMode date(folder, 0);
    Content content;
    content.verbs = date.GetVerbCount();
    content.nouns = date.GetNounCount();
    double effect = 0;
    for (int noun = 0; noun < content.nouns; ++noun) {
        for (int verb = 0; verb < content.verbs; ++verb) {
            const int affinityClass = date.GetAffinity(noun, verb);
            ++content.pairsPerClass[affinityClass];
            effect += cPlayMode::MeterEffect(affinityClass);
        }
    }
    const int pairs = content.verbs * content.nouns;
    content.meanEffect = pairs > 0 ? float(effect / pairs) : 0;
    return content;
}

bool DateSimulator::Play(const Strategy& strategy, int dates, uint32_t seed, Tally& tally, std::string& error)
{
    const Content content = ReadContent();
    const int words = std::min(content.verbs, content.nouns);
    tally = Tally();
    tally.endings.assign(closingLines.size(), 0);
    Random random(seed);
    for (int date = 0; date < dates; ++date) {
        int xPresses = 0;
        const std::string closing = PlayDate(strategy, random, xPresses);
        const int index = LineIndex(closingLines, closing);
        if (index < 0) {
            error = closing.empty() ? "a date never ended"
                                    : "a date ended with \"" + closing + "\", which is no closing line";
            return false;
        }
        ++tally.endings[size_t(index)];
        // The press that finds the words run out pays no compliment.
        tally.compliments += std::min(xPresses, words);
        ++tally.dates;
    }
    return true;
}

int DateSimulator::ChooseKey(const Strategy& strategy, float meter, bool complimented, Random& random) const
{
    if (!complimented)
        return kKeyX;
    if (strategy.random)
        return random.Below(2) ? kKeyC : kKeyX;
    const bool stop = strategy.stopAtLine >= 0 &&
        LineIndex(closingLines, cPlayMode::ClosingLine(meter)) >= strategy.stopAtLine;
    return stop ? kKeyC : kKeyX;
}

std::string DateSimulator::PlayDate(const Strategy& strategy, Random& random, int& xPresses)
{
    // The player sees the meter and the lines, and holds a key down for a
    // turn, as long as the date waits for one.
    auto date = std::make_unique<cPlayMode>(folder, random.Next());
    date->Load();
    lastDate = std::move(date);
    cPlayMode& play = *lastDate;
    InputManager* input = InputManager::GetInstance();
    const int turns = std::min(play.GetVerbCount(), play.GetNounCount()) + 3;

    std::string lastDateLine;
    int key = 0;
    for (int update = 0; play.GetState() != cPlayMode::kOutro; ++update) {
        if (update > kMostUpdatesPerTurn * turns)
            return "";
        InputFrame held;
        if (play.GetState() == cPlayMode::kPlayerTurn) {
            if (key == 0)
                key = ChooseKey(strategy, play.GetMeter(), xPresses > 0, random);
            held.keys[key] = 1;
        } else if (key != 0) {
            xPresses += key == kKeyX ? 1 : 0;
            key = 0;
        }
        input->SetFrame(InputFrame(), held);
        play.Update(kStep);
        if (play.GetSpeaker(0) == cPlayMode::kDate && lastDateLine != play.GetSpeechText(0))
            lastDateLine = play.GetSpeechText(0);
    }
    return lastDateLine;
}
