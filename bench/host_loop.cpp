// The host's simulation loop against plain virtual calls of the same blocks' outputs.
#include "ratio.h"

#include <korrin/sim/kr_simulation.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
class CountingBlock : public KRExecBlock {
public:
    explicit CountingBlock(long& outputs) : outputs_(outputs) {}
    void Output() override { ++outputs_; }

private:
    // Refers to the benchmark's own counter, so all blocks add to one total and that counter must
    // outlive them.
    long& outputs_;
};

constexpr double stopTime = 1000.0;

// Blocks at periods 1, 2, 3 and 4 in turn.
void BM_HostLoop(benchmark::State& state)
{
    long outputs = 0;
    for (auto _ : state) {
        // Building the simulation and destroying it are kept out of the measured time, leaving
        // only run().
        state.PauseTiming();
        auto sim = std::make_unique<KRSimulation>(0.0, stopTime);
        // The period is 1 + i % 4, so blocks 0 to 5 get 1, 2, 3, 4, 1, 2.
        for (int i = 0; i < state.range(0); ++i)
            sim->addExecBlock(std::make_unique<CountingBlock>(outputs), {knCreateSampleTime(1.0 + i % 4, 0.0)});
        state.ResumeTiming();
        sim->run();
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(outputs);
}
BENCHMARK(BM_HostLoop)->Arg(4)->Arg(64);

void BM_HostLoopPlainCalls(benchmark::State& state)
{
    long outputs = 0;
    std::vector<std::unique_ptr<KRExecBlock>> blocks;
    for (int i = 0; i < state.range(0); ++i)
        blocks.push_back(std::make_unique<CountingBlock>(outputs));
    for (auto _ : state) {
        // Both ends count, giving 1001 steps. With four blocks one iteration makes 1001 + 501 +
        // 334 + 251 = 2087 calls.
        for (double t = 0.0; t <= stopTime; t += 1.0)
            for (int i = 0; i < state.range(0); ++i)
                if (static_cast<long>(t) % (1 + i % 4) == 0)
                    blocks[i]->Output();
        // Makes the compiler treat memory as observed, so the counter updates cannot be dropped or
        // merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(outputs);
}
BENCHMARK(BM_HostLoopPlainCalls)->Arg(4)->Arg(64);

HX_BENCH_RATIO(BM_HostLoop, BM_HostLoopPlainCalls);
}  // namespace
