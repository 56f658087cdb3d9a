#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The console report, followed by a table of each drawing benchmark's rate
// (those labelled "frame") in megapixels per second against the "Memcpy"
// anchor of the same run and against the peer its label names
// ("frame peer=PixmanOver"); then a table of the other benchmarks that name
// a peer ("peer=GiflibDecode"), each against that peer: its rate over the
// peer's, and its time over the peer's for the same work. Then, for
// benchmarks of sound ("audio", "audio peer=ModplugRender"), whose items are
// 44100 Hz sample frames, the seconds of audio made per second ("x real
// time") and against the peer; and for those labelled "budget", the CPU time of
// one iteration against a frame of 1/60 s.
//
// Goals, set by the benchmarks before the run, are checked after the drawing
// tables: each
// names a benchmark, the anchor it is measured against and the least ratio
// of their rates that meets it (a time at most 1.3 times the anchor's is a
// rate ratio of at least 1 / 1.3).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    static void AddGoal(const std::string& name, const std::string& anchor, double atLeast);

private:
    struct Goal {
        std::string name;
        std::string anchor;
        double atLeast;
    };
    static std::vector<Goal>& Goals();

    struct Rate {
        std::string name;
        std::string peer;
        double pixelsPerSecond;
        bool drawing;
        bool audio;
    };
    struct Budget {
        std::string name;
        double seconds; // of CPU per iteration
    };
    void PrintAudio() const;
    double RateOf(const std::string& name) const;

    std::vector<Rate> rates;
    std::vector<Budget> budgets;
};
