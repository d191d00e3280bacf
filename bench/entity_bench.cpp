// A generator takes a new entity per arrival and a sink releases it: the cost of a deep copy
// of a built-in prototype (attributes, local timer, set storage) and of its deletion.
#include "core/EntityList.h"

#include <benchmark/benchmark.h>

namespace {

template <class New>
void NewAndRelease(benchmark::State& state, New make)
{
    EntityList list;
    for (auto _ : state) {
        DesEntity* entity = make(list);
        benchmark::DoNotOptimize(entity);
        entity->Release();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewStandardEntityRelease(benchmark::State& state)
{
    NewAndRelease(state, [](EntityList& list) { return list.NewStandardEntity(); });
}

void BM_NewBlankEntityRelease(benchmark::State& state)
{
    NewAndRelease(state, [](EntityList& list) { return list.NewBlankEntity(); });
}

}  // namespace

BENCHMARK(BM_NewStandardEntityRelease);
BENCHMARK(BM_NewBlankEntityRelease);
