#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The console report, followed by a table of each drawing benchmark's rate
// (those labelled "frame") in megapixels per second against the "Memcpy"
// anchor of the same run and against the peer its label names
// ("frame peer=PixmanOver").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Rate {
        std::string name;
        std::string peer;
        double pixelsPerSecond;
    };
    double RateOf(const std::string& name) const;

    std::vector<Rate> rates;
};
