#pragma once

#include "tools/UsageProblem.h"

#include <cstdio>
#include <string>

#include "render/BitmapStripRef.h"
#include "render/Transformation.h"

class QbbToolOS;

// The engine's command-line tool, shown what the engine makes of a file:
//   qbbtool info FILE...
//   qbbtool topng FILE OUT.png [--frame N] [--cels N] [--transformation T]
//   qbbtool convert IN OUT --class C [--cels N] [--transformation T] [--quantize]
//   qbbtool text FONT TEXT OUT.png [cell and layout options]
//   qbbtool play FILE [--loop] [--fade-in S] [--fade-out S] [--seconds S]
// Files are loaded exactly as LoadBitmapStrip loads them. Run answers the
// exit code: 0 done, 1 unreadable input or unwritable output, 2 wrong usage.
// Results go to out, messages to err. The caller sets up the platform
// services the loading needs (a file system, and the tool's OS, whose
// debugger text of a load becomes part of the messages about the file); play
// makes the sound service itself.
class QbbTool {
public:
    QbbTool(std::FILE* output, std::FILE* messages, QbbToolOS& toolOS)
        : out(output)
        , err(messages)
        , os(toolOS)
    { }

    int Run(int argc, const char* const* argv);

    static constexpr int kExitDone = 0;
    static constexpr int kExitUnreadable = 1;
    static constexpr int kExitUsage = 2;

private:
    // The usage text, after the line naming what was wrong when there is one.
    int Usage(const UsageProblem& problem = UsageProblem());
    int Info(int fileCount, const char* const* files);
    int ToPng(int argc, const char* const* argv);
    int Convert(int argc, const char* const* argv);
    // Loads the file as the engine does; prints the one-line reason and
    // answers false when it cannot be read or the engine makes nothing of
    // it. What the engine had to say of a file it read is printed too.
    bool Load(const char* path, int celCount, Transformation transformation, BitmapStripRef& strip);
    // Why a file was read into nothing, in one line.
    std::string WhyNothing(const char* path, bool bitmapFile, const std::string& engineText);

    std::FILE* out;
    std::FILE* err;
    QbbToolOS& os;
};
