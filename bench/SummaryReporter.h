#pragma once
// The console report of a benchmark run, keeping the median CPU time per iteration of every
// benchmark, so that a program can print its ratios against a peer's after the run; and the run
// itself, repeated and interleaved so that a change of the machine's load falls on every
// benchmark alike.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace BenchSupport {

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            } else if (run.aggregate_name == "median") {
                medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
    }

    // The median CPU time of the benchmark; 0 when it did not run (filtered out).
    [[nodiscard]] double Time(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end()) {
            return median->second;
        }
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) {
            return 0.0;
        }
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

  private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

// Runs the registered benchmarks with `repetitions` runs of each, all shuffled together (and at
// least `minTime` seconds a run when it is given), reporting through `reporter`. Flags given on
// the command line come after these defaults and win. False for an unrecognised flag.
inline bool RunInterleaved(int argc, char** argv, int repetitions, SummaryReporter& reporter,
                           const char* minTime = nullptr) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_report_aggregates_only=true"};
    if (minTime != nullptr) {
        defaults.push_back(std::string("--benchmark_min_time=") + minTime);
    }
    std::vector<char*> arguments(argv, argv + argc);
    std::vector<char*> inserted;
    for (std::string& flag : defaults) {
        inserted.push_back(flag.data());
    }
    arguments.insert(arguments.begin() + 1, inserted.begin(), inserted.end());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace BenchSupport
