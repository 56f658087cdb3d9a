#pragma once

#include <string>
#include <vector>

// Every option the engine's services and the frame journal read from the
// command line, for the program's help and to name a word that none of
// them takes. Each service still reads its own options; this is the one
// list a player sees.
class ProgramOptions {
public:
    // Whether the command line asks for help ("--help", "-help", "-h", "-?").
    static bool AsksForHelp(const char* commandLine);
    // The usage line and one line per option.
    static std::string Help(const char* program);
    // The words of the command line that no option takes, in order; a file
    // name after an option that wants one is taken.
    static std::vector<std::string> Unknown(const char* commandLine);
};
