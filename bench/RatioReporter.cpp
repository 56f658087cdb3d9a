#include "bench/RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.report_label == "budget" && run.iterations > 0) {
            budgets.push_back({run.benchmark_name(), run.cpu_accumulated_time / double(run.iterations)});
            continue;
        }
        const auto items = run.counters.find("items_per_second");
        if (run.run_type != Run::RT_Iteration || items == run.counters.end()) {
            continue;
        }
        const bool drawing = run.report_label.rfind("frame", 0) == 0;
        const bool audio = run.report_label.rfind("audio", 0) == 0;
        const std::string prefix = drawing ? "frame peer=" : audio ? "audio peer=" : "peer=";
        const std::string peer =
            run.report_label.rfind(prefix, 0) == 0 ? run.report_label.substr(prefix.size()) : "";
        rates.push_back({run.benchmark_name(), peer, items->second.value, drawing, audio});
    }
}

std::vector<RatioReporter::Goal>& RatioReporter::Goals()
{
    static std::vector<Goal> goals;
    return goals;
}

void RatioReporter::AddGoal(const std::string& name, const std::string& anchor, double atLeast)
{
    Goals().push_back({name, anchor, atLeast});
}

double RatioReporter::RateOf(const std::string& name) const
{
    for (const Rate& rate : rates) {
        if (rate.name == name) {
            return rate.pixelsPerSecond;
        }
    }
    return 0;
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const double memcpyRate = RateOf("Memcpy");
    bool drawingHeader = false;
    for (const Rate& rate : rates) {
        if (!rate.drawing) {
            continue;
        }
        if (!drawingHeader) {
            std::printf("\n%-28s %10s %10s %10s  %s\n", "benchmark", "Mpx/s", "x memcpy", "x peer", "peer");
            drawingHeader = true;
        }
        const double peerRate = rate.peer.empty() ? 0 : RateOf(rate.peer);
        std::printf("%-28s %10.0f %10.3g ",
                    rate.name.c_str(),
                    rate.pixelsPerSecond / 1e6,
                    memcpyRate > 0 ? rate.pixelsPerSecond / memcpyRate : 0.0);
        if (peerRate > 0) {
            std::printf("%10.2f  %s\n", rate.pixelsPerSecond / peerRate, rate.peer.c_str());
        } else {
            std::printf("%10s\n", "-");
        }
    }

    bool header = false;
    for (const Rate& rate : rates) {
        const double peerRate = rate.peer.empty() ? 0 : RateOf(rate.peer);
        if (rate.drawing || rate.audio || peerRate <= 0) {
            continue;
        }
        if (!header) {
            std::printf("\n%-28s %10s %10s %10s  %s\n", "benchmark", "Mpx/s", "x peer", "time ratio", "peer");
            header = true;
        }
        std::printf("%-28s %10.0f %10.2f %10.2f  %s\n",
                    rate.name.c_str(),
                    rate.pixelsPerSecond / 1e6,
                    rate.pixelsPerSecond / peerRate,
                    peerRate / rate.pixelsPerSecond,
                    rate.peer.c_str());
    }

    header = false;
    for (const Goal& goal : Goals()) {
        const double rate = RateOf(goal.name);
        const double anchor = RateOf(goal.anchor);
        if (rate <= 0 || anchor <= 0) {
            continue; // not run, or filtered out
        }
        if (!header) {
            std::printf("\n%-28s %-24s %8s %8s\n", "goal", "against", "ratio", "needs");
            header = true;
        }
        const double ratio = rate / anchor;
        std::printf("%-28s %-24s %8.2f %8.2f  %s\n",
                    goal.name.c_str(),
                    goal.anchor.c_str(),
                    ratio,
                    goal.atLeast,
                    ratio >= goal.atLeast ? "met" : "MISSED");
    }
    PrintAudio();
}

void RatioReporter::PrintAudio() const
{
    constexpr double kSampleRate = 44100;
    constexpr double kFrame = 1.0 / 60;
    bool header = false;
    for (const Rate& rate : rates) {
        if (!rate.audio) {
            continue;
        }
        if (!header) {
            std::printf("\n%-24s %12s %10s  %s\n", "benchmark", "x real time", "x peer", "peer");
            header = true;
        }
        const double peerRate = rate.peer.empty() ? 0 : RateOf(rate.peer);
        std::printf("%-24s %12.1f ", rate.name.c_str(), rate.pixelsPerSecond / kSampleRate);
        if (peerRate > 0) {
            std::printf("%10.2f  %s\n", rate.pixelsPerSecond / peerRate, rate.peer.c_str());
        } else {
            std::printf("%10s\n", "-");
        }
    }
    if (!budgets.empty()) {
        std::printf("\n%-24s %12s %10s\n", "benchmark", "ms", "x frame");
    }
    for (const Budget& budget : budgets) {
        std::printf(
            "%-24s %12.4f %10.4f\n", budget.name.c_str(), budget.seconds * 1e3, budget.seconds / kFrame);
    }
}
