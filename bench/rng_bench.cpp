// Draw rates of the three generators against the standard library's 64-bit Mersenne twister
// feeding an exponential distribution.
#include "core/RandomNumberGenerator.h"
#include "ratio.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Draws through the base class, as the input policies do.
void drawAll(benchmark::State& state, RNGBase& rng)
{
    rng.Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.Draw());
    state.SetItemsProcessed(state.iterations());
}

void BM_RNGUniformContinuous(benchmark::State& state)
{
    RNGUniformContinuous rng(12345, -1.0, 3.0);
    drawAll(state, rng);
}

void BM_RNGUniformDiscrete(benchmark::State& state)
{
    RNGUniformDiscrete rng(12345, 1.0, 6.0, 6.0);
    drawAll(state, rng);
}

void BM_RNGExponential(benchmark::State& state)
{
    RNGExponential rng(12345, 2.5);
    drawAll(state, rng);
}

void BM_StdMt19937Exponential(benchmark::State& state)
{
    std::mt19937_64 engine(12345);
    std::exponential_distribution<double> distribution(1.0 / 2.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(distribution(engine));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_RNGUniformContinuous);
BENCHMARK(BM_RNGUniformDiscrete);
BENCHMARK(BM_RNGExponential);
BENCHMARK(BM_StdMt19937Exponential);
HX_BENCH_RATIO(BM_RNGUniformContinuous, BM_StdMt19937Exponential);
HX_BENCH_RATIO(BM_RNGUniformDiscrete, BM_StdMt19937Exponential);
HX_BENCH_RATIO(BM_RNGExponential, BM_StdMt19937Exponential);
