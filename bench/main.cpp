// Runs every registered benchmark, then prints the ratios registered with HX_BENCH_RATIO.
#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace hxbench {

// The list is a function-local static because RegisterRatio objects in other source files call
// this during static initialization, whose order across files is unspecified. The first call
// builds it.
std::vector<RatioPair>& ratioPairs()
{
    static std::vector<RatioPair> pairs;
    return pairs;
}

namespace {

// Keeps items per second of every run, keyed by family and argument suffix.
class RatioCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With repetitions the median, reported after the runs, stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Failed runs are dropped, as is every aggregate except the median; && binds tighter
            // than ||.
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
                continue;
            auto counter = run.counters.find("items_per_second");
            // The counter exists only if the benchmark called SetItemsProcessed.
            if (counter == run.counters.end())
                continue;
            std::string name = run.run_name.str();
            // "BM_HoldEngine/1000" splits into "BM_HoldEngine" and "/1000"; a name without a slash
            // is all family, with an empty suffix.
            auto slash = name.find('/');
            std::string family = name.substr(0, slash);
            std::string suffix = slash == std::string::npos ? "" : name.substr(slash);
            // A later report overwrites an earlier one with the same key, which is how the median
            // replaces the single repetitions.
            rates_[family][suffix] = counter->second.value;
        }
    }

    void PrintRatios() const
    {
        for (const auto& pair : ratioPairs()) {
            auto subject = rates_.find(pair.subject);
            auto baseline = rates_.find(pair.baseline);
            if (subject == rates_.end() || baseline == rates_.end())
                continue;
            for (const auto& [suffix, rate] : subject->second) {
                auto base = baseline->second.find(suffix);
                // Suffixes the baseline did not run are skipped, and a zero rate never becomes a
                // divisor.
                if (base == baseline->second.end() || base->second <= 0.0)
                    continue;
                // Above 1 the subject is faster: 50 million items per second against 200 million
                // prints 0.250.
                std::printf("ratio %s%s / %s%s = %.3f\n", pair.subject.c_str(), suffix.c_str(),
                            pair.baseline.c_str(), suffix.c_str(), rate / base->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> rates_;
};

}  // namespace
}  // namespace hxbench

int main(int argc, char** argv)
{
    // Initialize removes the flags it knows from argv, so whatever is left can be reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    hxbench::RatioCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
