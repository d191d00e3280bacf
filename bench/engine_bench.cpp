// The hold model: N events pending; every executed event schedules one more at the current
// time plus an exponential increment. The engine runs it through HXExecBlock::ScheduleEventAt
// and HXExecSubgraph::RunEventsUntil; the baseline is a plain binary heap of small structs.
#include "ratio.h"

#include "core/DesEvent.h"
#include "core/EventCallback.h"
#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <vector>

namespace {

// The same increments, drawn once with a fixed seed, feed both sides.
class Increments {
public:
    // The seed is a constant, so every Increments object holds the same 4096 draws with mean 1.
    // HoldBlock and BM_HoldPlainHeap can therefore each own one and still consume equal sequences.
    Increments()
    {
        std::mt19937_64 generator(20261218);
        std::exponential_distribution<double> exponential(1.0);
        for (double& value : values_)
            value = exponential(generator);
    }
    // The mask replaces a modulo: after index 4095, next_ is 4096 and 4096 & 4095 gives 0, so the
    // table repeats.
    double Next() { return values_[next_++ & (kCount - 1)]; }

private:
    // Must stay a power of two, or the mask in Next() would skip entries instead of wrapping.
    static constexpr std::size_t kCount = 4096;
    std::vector<double> values_ = std::vector<double>(kCount);
    std::size_t next_ = 0;
};

class BenchContext : public HXExecContext {
public:
    int GetGraphicalInportIndex(HXExecBlock*, int index) override { return index; }
    int GetGraphicalOutportIndex(HXExecBlock*, int index) override { return index; }
    int GetNumEntityInports(HXExecBlock*) override { return 0; }
    int GetNumEntityOutports(HXExecBlock*) override { return 0; }
    int GetNumSignalInports(HXExecBlock*) override { return 0; }
    int GetNumSignalOutports(HXExecBlock*) override { return 0; }
    std::string GetBlockName(HXExecBlock*) override { return "hold"; }
    void ConnectEntityOutport(HXExecBlock*, DesOutport*, int) override {}
    void ConnectEntityInport(HXExecBlock*, DesInport*, int) override {}
    void ConnectSignalOutport(HXExecBlock*, DesSignalOutport*, int) override {}
    void ConnectSignalInport(HXExecBlock*, DesSignalInport*, int) override {}
    double* GetInputSignal(HXExecBlock*, int) override { return nullptr; }
    double* GetOutputSignal(HXExecBlock*, int) override { return nullptr; }
    ExecEnvironment GetExecEnvironment() override { return kEnvHostSimulation; }
    void ReportRuntimeError(HXExecBlock*, const std::string&, const std::string&) override {}
    bool IsInteractive() override { return false; }
};

class HoldBlock : public HXExecBlock {
public:
    // hold_ is bound here, before the first ScheduleNext, because each scheduled event is given
    // its address. The block must therefore stay at one address while events are pending.
    explicit HoldBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        hold_.Set(this, &HoldBlock::Hold, "Hold");
    }
    void ScheduleNext(double now) { ScheduleEventAt(now + increments_.Next(), 0, &hold_, nullptr); }
    std::int64_t Executed() const { return executed_; }

private:
    // Deletes the event it was called with and schedules one successor, which keeps the number of
    // pending events constant. The successor's time starts from the subgraph's clock, so the clock
    // must already stand at this event's time.
    EventResult Hold(DesEvent* event)
    {
        delete event;
        ++executed_;
        ScheduleNext(GetSubgraph()->GetCurrentTime());
        return EventResult::Empty();
    }

    EventCallback hold_;
    Increments increments_;
    std::int64_t executed_ = 0;
};

void BM_HoldEngine(benchmark::State& state)
{
    BenchContext context;
    HXExecSubgraph subgraph;
    auto owned = std::make_unique<HoldBlock>(&context);
    // Taken before the unique_ptr is moved into the subgraph. The move hands over the pointer and
    // leaves the object in place, so the reference stays usable.
    HoldBlock& block = *owned;
    block.SetSubgraph(&subgraph);
    subgraph.AddExecBlock(nullptr, std::move(owned));
    // Beyond 4096 events the increments repeat: events 0 and 4096 get the same time. Large
    // arguments therefore also exercise ties.
    for (std::int64_t i = 0; i < state.range(0); ++i)
        block.ScheduleNext(0.0);
    // The run loop leaves the clock alone, so the model steps it as the host would.
    for (auto _ : state) {
        const double next = subgraph.GetNextEventTime();
        // The clock is set before the run because Hold adds its increment to GetCurrentTime();
        // with a stale clock, successors would be scheduled too early.
        subgraph.SetCurrentTime(next);
        subgraph.RunEventsUntil(next);
    }
    // Counts executed events and not iterations, since events with equal times can run in one
    // iteration.
    state.SetItemsProcessed(block.Executed());
}

struct HeapEvent {
    double time;
    std::uint64_t sequence;
    bool operator>(const HeapEvent& other) const
    {
        // With std::greater this puts the earliest event on top, and equal times leave in
        // insertion order: (2.0, 5) > (2.0, 3) holds, so sequence 3 goes first.
        return time > other.time || (time == other.time && sequence > other.sequence);
    }
};

void BM_HoldPlainHeap(benchmark::State& state)
{
    Increments increments;
    std::priority_queue<HeapEvent, std::vector<HeapEvent>, std::greater<HeapEvent>> heap;
    std::uint64_t sequence = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        heap.push({increments.Next(), sequence++});
    std::int64_t executed = 0;
    for (auto _ : state) {
        // Copied out before pop(), which invalidates the reference top() returns.
        const double now = heap.top().time;
        heap.pop();
        ++executed;
        heap.push({now + increments.Next(), sequence++});
    }
    benchmark::DoNotOptimize(heap.top());
    state.SetItemsProcessed(executed);
}

}  // namespace

BENCHMARK(BM_HoldEngine)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_HoldPlainHeap)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
HX_BENCH_RATIO(BM_HoldEngine, BM_HoldPlainHeap);
