// Pairs of benchmark families compared at the end of a run: for every argument suffix that
// both families ran with, the program prints subject / baseline of items per second.
#pragma once

#include <string>
#include <vector>

namespace hxbench {

struct RatioPair {
    std::string subject;   // benchmark family name, e.g. "BM_HoldEngine"
    std::string baseline;  // e.g. "BM_HoldPlainHeap"
};

std::vector<RatioPair>& ratioPairs();

struct RegisterRatio {
    RegisterRatio(std::string subject, std::string baseline)
    {
        ratioPairs().push_back({std::move(subject), std::move(baseline)});
    }
};

}  // namespace hxbench

#define HX_BENCH_CONCAT2(a, b) a##b
#define HX_BENCH_CONCAT(a, b) HX_BENCH_CONCAT2(a, b)
// HX_BENCH_RATIO(BM_Subject, BM_Baseline): both must set items processed.
#define HX_BENCH_RATIO(subject, baseline) \
    static ::hxbench::RegisterRatio HX_BENCH_CONCAT(hx_ratio_, __LINE__)(#subject, #baseline)
