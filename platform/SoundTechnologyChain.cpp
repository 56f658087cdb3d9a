#include "platform/SoundTechnologyChain.h"

#include "core/StringHelpers.h"

namespace {

// Whether the space-separated line holds the option.
bool HasOption(const char* line, const char* option)
{
    const size_t length = StrLen(option);
    for (const char* token = line; *token;) {
        const char* end = StrChr(token, ' ');
        const size_t tokenLength = end ? size_t(end - token) : StrLen(token);
        if (tokenLength == length && StrNICmp(token, option, length) == 0)
            return true;
        if (!end)
            break;
        token = end + 1;
    }
    return false;
}

} // namespace

int SoundTechnologyChain::FirstFromCommandLine(const char* commandLine)
{
    if (!commandLine)
        return kFirst;
    if (HasOption(commandLine, "-nosound"))
        return kSilent;
    return HasOption(commandLine, "-forcewmm") ? kBlocks : kFirst;
}
