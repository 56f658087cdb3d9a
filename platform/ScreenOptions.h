#pragma once

// The screen's options on the command line, for every backend: "-window"
// (start windowed), "-showfps" (a frames-per-second counter drawn into the
// picture), "-forceddraw" and "-forcegdi" (where the chain of technologies
// starts). Tokens are separated by runs of spaces and compared without
// regard to case; other tokens are ignored.
struct ScreenOptions {
    bool window = false;
    bool showFps = false;
    bool forceDDraw = false;
    bool forceGDI = false;

    // A null command line gives no option.
    static ScreenOptions Read(const char* commandLine);
};
