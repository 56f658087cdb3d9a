#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"

class cPlayMode;

// Plays whole dates of Wooplume without a window, through the game's own
// conversation mode and its content file, for a player who follows a
// strategy, and counts how they end: what the balance of the words, their
// affinities and the meter comes to. Needs the engine's managers and a file
// system service.
class DateSimulator {
public:
    // How the player chooses, each turn, between X and C (C only once a
    // compliment has been paid).
    struct Strategy {
        std::string name;
        // C as soon as the meter stands where C brings this closing line
        // or a warmer one; -1 for never: X until the words run out.
        int stopAtLine = -1;
        // Instead, C or X with even odds.
        bool random = false;
    };

    // What the dates of one strategy came to.
    struct Tally {
        std::vector<int> endings; // dates per closing line, coldest first
        long long compliments = 0;
        int dates = 0;
    };

    // What the content offers: its words and the classes of their pairs.
    struct Content {
        int verbs = 0;
        int nouns = 0;
        int pairsPerClass[3] = {};
        // A compliment's move of the meter, on average over every pair.
        float meanEffect = 0;
    };

    // The content is read from dataFolder ("" or a folder ending in '/'),
    // as the game reads it, at the start of every date.
    explicit DateSimulator(const std::string& dataFolder);
    ~DateSimulator();

    // The game's closing lines, coldest first, as it chooses them across
    // the meter's range.
    static std::vector<std::string> ClosingLines();
    // X to the end; C for the warmest line; C for the second warmest; at
    // random.
    static std::vector<Strategy> Strategies();

    Content ReadContent() const;

    // Plays the dates, each from a seed drawn from the given one. False
    // when a date did not end as a date ends (the game's rules broken),
    // with what was seen in error.
    bool Play(const Strategy& strategy, int dates, uint32_t seed, Tally& tally, std::string& error);

private:
    // One date, seeded from random, to its closing line, which it answers
    // (empty when it never got there); xPresses counts the X presses the
    // date took. A random strategy tosses its coins with random too.
    std::string PlayDate(const Strategy& strategy, Random& random, int& xPresses);
    // The key for a turn, with the meter where it stands.
    int ChooseKey(const Strategy& strategy, float meter, bool complimented, Random& random) const;

    std::string folder;
    std::vector<std::string> closingLines;
    // The last date stays until the next one has loaded its pictures, so
    // that the resource manager shares them instead of decoding them again.
    std::unique_ptr<cPlayMode> lastDate;
};
