#pragma once

#include <string>

// The first thing wrong on a command line, worded for the line that names it
// before the usage text: "--frame abc: a whole number from 0 to 2147483647
// is wanted", "--scale: no such option". Later problems are not kept: the
// first one is what the user fixes first.
class UsageProblem {
public:
    // The option's value must be a whole number within [low, high].
    bool Number(const char* option, const char* value, int low, int high, int& result);
    // The value is not one the option takes; wanted says what is.
    void Wrong(const char* option, const char* value, const char* wanted);
    void Unknown(const char* option);
    // The command cannot go without the option ("--class C is needed").
    void Needed(const char* option);

    bool IsSet() const { return !text.empty(); }
    const std::string& GetText() const { return text; }

private:
    void Keep(const std::string& problem);

    std::string text;
};
