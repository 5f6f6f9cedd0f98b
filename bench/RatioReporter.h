#pragma once
// Console reporter that, after the run, prints our time over the bare library's time for each
// named pair of benchmarks ("ratio Ours / Bare = 1.27"). With repetitions it compares medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    explicit RatioReporter(Pairs pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                m_times[run.run_name.str()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [ours, bare] : m_pairs)
            if (m_times.count(ours) && m_times.count(bare) && m_times[bare] > 0)
                std::printf("ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), m_times[ours] / m_times[bare]);
    }

private:
    Pairs m_pairs;
    std::map<std::string, double> m_times;
};
