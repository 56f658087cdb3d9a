#include "tools/UsageProblem.h"

#include "tools/ParseWholeNumber.h"

bool UsageProblem::Number(const char* option, const char* value, int low, int high, int& result)
{
    if (ParseWholeNumber(value, low, high, result))
        return true;
    Wrong(option,
          value,
          ("a whole number from " + std::to_string(low) + " to " + std::to_string(high) + " is wanted")
              .c_str());
    return false;
}

void UsageProblem::Wrong(const char* option, const char* value, const char* wanted)
{
    if (!value)
        Keep(std::string(option) + ": a value must follow it");
    else
        Keep(std::string(option) + " " + value + ": " + wanted);
}

void UsageProblem::Unknown(const char* option)
{
    Keep(std::string(option) + ": no such option");
}

void UsageProblem::Needed(const char* option)
{
    Keep(std::string(option) + " is needed");
}

void UsageProblem::Keep(const std::string& problem)
{
    if (text.empty())
        text = problem;
}
