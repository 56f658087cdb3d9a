#include "app/ProgramOptions.h"

#include "core/StringHelpers.h"

namespace {

struct Option {
    const char* name;
    const char* argument; // null when the option takes none
    const char* meaning;
};

// The screen's, the sound's, then the frame journal's options.
const Option kOptions[] = {
    {"-window", nullptr, "start in a window rather than full screen"},
    {"-showfps", nullptr, "draw the frames per second in the top-left corner"},
    {"-forceddraw", nullptr, "start the screen at its second technology"},
    {"-forcegdi", nullptr, "start the screen at its third technology"},
    {"-nosound", nullptr, "play no sound"},
    {"-forcewmm", nullptr, "start the sound at its second technology"},
    {"-record", "FILE", "record the random seed and every frame's input to FILE"},
    {"-replay", "FILE", "play the frames recorded in FILE instead of the keyboard and mouse"},
    {"-fast", nullptr, "with -replay: run the recorded frames as fast as they go"},
};

const char* const kHelpWords[] = {"--help", "-help", "-h", "-?"};

// Words are separated by runs of spaces.
std::vector<std::string> Words(const char* commandLine)
{
    std::vector<std::string> words;
    const std::string line(commandLine ? commandLine : "");
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

const Option* Find(const std::string& word)
{
    for (const Option& option : kOptions) {
        if (StrICmp(word.c_str(), option.name) == 0)
            return &option;
    }
    return nullptr;
}

} // namespace

bool ProgramOptions::AsksForHelp(const char* commandLine)
{
    for (const std::string& word : Words(commandLine)) {
        for (const char* help : kHelpWords) {
            if (StrICmp(word.c_str(), help) == 0)
                return true;
        }
    }
    return false;
}

std::string ProgramOptions::Help(const char* program)
{
    std::string text = std::string("usage: ") + program + " [option...]\n";
    for (const Option& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.argument)
            left += std::string(" ") + option.argument;
        left.resize(left.size() < 16 ? 16 : left.size() + 1, ' ');
        text += left + option.meaning + "\n";
    }
    return text;
}

std::vector<std::string> ProgramOptions::Unknown(const char* commandLine)
{
    std::vector<std::string> unknown;
    const std::vector<std::string> words = Words(commandLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const Option* option = Find(words[i]);
        if (!option)
            unknown.push_back(words[i]);
        else if (option->argument)
            ++i;
    }
    return unknown;
}
