#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>

void CountBlendOnce();

// "--count-blend" runs one pass of the blends and exits: the instruction
// count is taken from that by callgrind, which timing cannot give steadily.
int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--count-blend") == 0) {
        CountBlendOnce();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
