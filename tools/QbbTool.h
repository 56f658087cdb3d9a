#pragma once

#include <cstdio>

#include "render/BitmapStripRef.h"
#include "render/Transformation.h"

// The engine's command-line tool, shown what the engine makes of a file:
//   qbbtool info FILE...
//   qbbtool topng FILE OUT.png [--frame N] [--cels N] [--transformation T]
//   qbbtool text FONT TEXT OUT.png [cell and layout options]
// Files are loaded exactly as LoadBitmapStrip loads them. Run answers the
// exit code: 0 done, 1 unreadable input or unwritable output, 2 wrong usage.
// Results go to out, messages to err. The caller sets up the platform
// services the loading needs (an OS and a file system).
class QbbTool {
public:
    QbbTool(std::FILE* output, std::FILE* messages)
        : out(output)
        , err(messages)
    { }

    int Run(int argc, const char* const* argv);

    static constexpr int ExitDone = 0;
    static constexpr int ExitUnreadable = 1;
    static constexpr int ExitUsage = 2;

private:
    int Usage();
    int Info(int fileCount, const char* const* files);
    int ToPng(int argc, const char* const* argv);
    // Loads the file as the engine does; prints the one-line reason and
    // answers false when it is missing or the engine makes nothing of it.
    bool Load(const char* path, int celCount, Transformation transformation, BitmapStripRef& strip);

    std::FILE* out;
    std::FILE* err;
};
