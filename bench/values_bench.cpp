// Value copies are the hot path of every signal update and attribute write: a DesData copy
// shares its buffer, and only the first write after a copy pays for one.
#include "core/DesData.h"
#include "ratio.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Copies source once per iteration and hands each copy to touch.
template <class Value, class Touch>
void CopyLoop(benchmark::State& state, const Value& source, Touch touch)
{
    for (auto _ : state) {
        Value copy(source);
        touch(copy);
        benchmark::DoNotOptimize(&copy);
    }
    state.SetItemsProcessed(state.iterations());
}

DesData ValueOfWidth(const benchmark::State& state)
{
    return DesData(DesDataInfo(static_cast<int>(state.range(0))), 1.0);
}

std::vector<double> VectorOfWidth(const benchmark::State& state)
{
    return std::vector<double>(static_cast<std::size_t>(state.range(0)), 1.0);
}

void BM_DesDataCopy(benchmark::State& state)
{
    CopyLoop(state, ValueOfWidth(state), [](DesData& v) { benchmark::DoNotOptimize(v.GetData(0)); });
}

void BM_DesDataFirstWriteAfterCopy(benchmark::State& state)
{
    CopyLoop(state, ValueOfWidth(state), [](DesData& v) { *v.GetWritableData(0) = 2.0; });
}

void BM_VectorCopy(benchmark::State& state)
{
    CopyLoop(state, VectorOfWidth(state), [](std::vector<double>& v) { benchmark::DoNotOptimize(v.data()); });
}

void BM_VectorCopyAndWrite(benchmark::State& state)
{
    CopyLoop(state, VectorOfWidth(state), [](std::vector<double>& v) { v[0] = 2.0; });
}

}  // namespace

BENCHMARK(BM_DesDataCopy)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_DesDataFirstWriteAfterCopy)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_VectorCopy)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_VectorCopyAndWrite)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);
HX_BENCH_RATIO(BM_DesDataCopy, BM_VectorCopy);
HX_BENCH_RATIO(BM_DesDataFirstWriteAfterCopy, BM_VectorCopyAndWrite);
