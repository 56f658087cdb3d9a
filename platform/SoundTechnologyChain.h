#pragma once

#include <memory>

#include "core/Diagnostics.h"

// How every sound service chooses its output technology at start-up: by
// number, 0 (a device mixing every stream), 1 (a device fed blocks, the
// waveOut model) or 2 (silence), starting where the command line says and
// falling back on the next number while one cannot be set up. 3 is none.
class SoundTechnologyChain {
public:
    static constexpr int kFirst = 0;
    static constexpr int kBlocks = 1;
    static constexpr int kSilent = 2;
    static constexpr int kNone = 3;

    // Where the command line (null for none) starts the chain: "-nosound" at
    // kSilent, else "-forcewmm" at kBlocks, else kFirst. Options are
    // separated by spaces and compared without regard to case.
    static int FirstFromCommandLine(const char* commandLine);

    // Makes technology number with create(number), which answers a new
    // technology or null, and sets it up; on failure writes "Method failed
    // for technology N, falling back on technology N + 1" and goes on with
    // the next number. Answers the number set up, or kNone with technology
    // empty.
    template <class Technology, class Create>
    static int SetUp(int number, std::unique_ptr<Technology>& technology, Create create)
    {
        for (; number < kNone; ++number) {
            technology.reset(create(number));
            if (technology && technology->Setup())
                return number;
            DebugText("Method failed for technology %d, falling back on technology %d\n", number, number + 1);
            technology.reset();
        }
        return kNone;
    }
};
