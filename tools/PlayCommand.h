#pragma once

#include "tools/UsageProblem.h"

#include <cstdio>
#include <string>

class QbbToolOS;

// qbbtool play FILE [--loop] [--fade-in S] [--fade-out S] [--seconds S]: plays
// a music file the way the engine does (its music formats, Music,
// MusicManager and the sound service) and shows where it is, so that one can
// hear what the engine makes of a file. Without --seconds it plays the piece
// once, or for ever with --loop (Ctrl+C or SIGTERM stops it); a fade-out ends
// with the end. With no sound device to play through it says so and plays
// nothing. Answers QbbTool's exit codes; the piece's details and position go
// to out, messages to err, the engine's text about the file among them.
class PlayCommand {
public:
    PlayCommand(std::FILE* output, std::FILE* messages, QbbToolOS& toolOS)
        : out(output)
        , err(messages)
        , os(toolOS)
    { }

    // argv holds FILE and the options; false on wrong usage.
    // False on wrong usage; problem then names what is wrong, when it can.
    bool Parse(int argc, const char* const* argv, UsageProblem& problem);
    int Run();

private:
    // Until the piece ends, its time is up or the user interrupts.
    void Play(float length);
    // Why the engine made no music of the file: the system's reason, else
    // the engine's last word about it, else the fallback.
    std::string WhyNothing(const std::string& engineText, const char* fallback) const;
    // In place on a terminal, else a line; last names the final line.
    void ShowPosition(float at, float volume, const char* last);

    std::FILE* out;
    std::FILE* err;
    QbbToolOS& os;
    const char* path = nullptr;
    bool loop = false;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float seconds = -1.0f; // none given
    bool terminal = false;
};
