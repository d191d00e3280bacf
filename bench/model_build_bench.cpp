// Building, compiling and linking a model grows with its size and no faster: a generator, a
// chain of N infinite servers and a sink, for several N, with the fitted complexity. Items are
// blocks.
#include "tests/blocks/library_models.h"

#include <korrin/model/kr_model.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_CompileServerChain(benchmark::State& state)
{
    const int servers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        KRModel model(blocktest::LibraryPrototypes(), "chain");
        model.addBlock("TimeBasedEntityGen", "Gen");
        std::string previous = "Gen";
        for (int k = 0; k < servers; ++k) {
            const std::string name = "S" + std::to_string(k);
            model.addBlock("InfiniteServer", name);
            model.addEntityLine(previous, 0, name, 0);
            previous = name;
        }
        model.addBlock("EntitySink", "Sink");
        model.addEntityLine(previous, 0, "Sink", 0);
        model.setTimes(0.0, 1.0);
        model.compile();
        model.link();
        model.terminate();
    }
    state.SetItemsProcessed(state.iterations() * (servers + 2));
    state.SetComplexityN(servers);
}
BENCHMARK(BM_CompileServerChain)->RangeMultiplier(4)->Range(500, 8000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
