#pragma once

class Platform_OS;
class Platform_Sound;

// The sound service of the system the tools are built for, made as the tool
// plays through it, with the words that tell its technologies apart. Each
// system has its own (ToolSound_SDL.cpp, ToolSound_Win32.cpp).
class ToolSound {
public:
    // The service, with no window to cooperate with; technology is set to
    // the number of the technology it chose (SoundTechnologyChain's).
    static Platform_Sound* Create(Platform_OS* os, int& technology);

    // What plays through technologies 0 and 1, and, after the name of
    // technology 1, why a tool that asked for none plays through it.
    static const char* const kTechnologyNames[2];
    static const char* const kFellBack;
};
