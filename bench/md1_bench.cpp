// The M/D/1 model (arrival rate 0.9, service time 1) built from the library's blocks (a
// Poisson generator, a FIFO queue and a one-server N-server with every statistic on, a sink)
// and run by the stand-in host, against a plain loop on a std::priority_queue of small
// structs that makes the same arrivals (the same generator and seed) and computes the same
// average wait. Items are departed entities. The block model also reports the calls of the
// global operator new per entity in steady state. A second block model puts a Set Attribute
// (two attributes from the dialog) and a Get Attribute (reading both) between the queue and
// the server: Set Attribute copies the entity at every availability test it answers.
// Counting replaces the allocation function: whatever this program news is malloc'd, and the
// default operator delete frees with std::free, which matches; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "ratio.h"

#include "blocks/EntitySinkExecBlock.h"
#include "blocks/FIFOQueueExecBlock.h"
#include "core/RandomNumberGenerator.h"
#include "framework/HXBlock.h"
#include "tests/blocks/library_models.h"

#include <korrin/model/kr_model.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <new>
#include <queue>
#include <string>
#include <vector>

namespace {
std::uint64_t globalNews = 0;  // calls of the global operator new in this program
}  // namespace

void* operator new(std::size_t size)
{
    ++globalNews;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

namespace {

constexpr double kArrivalRate = 0.9;
constexpr int kSeed = 12345;
constexpr double kChunk = 1000;  // simulated time per benchmark iteration

class BlockMD1 {
public:
    explicit BlockMD1(bool withAttributes = false) : model_(blocktest::LibraryPrototypes(), "md1")
    {
        Add("TimeBasedEntityGen", "Gen",
            {{"Distribution", "Exponential"}, {"Mean", "1/0.9"}, {"InitialSeed", std::to_string(kSeed)}});
        Add("FIFOQueue", "Queue",
            {{"Capacity", "Inf"}, {"StatNumberDeparted", "On"}, {"StatNumberInBlock", "On"},
             {"StatAverageWait", "On"}, {"StatAverageQueueLength", "On"}});
        Add("NServer", "Server",
            {{"NumberOfServers", "1"}, {"StatNumberDeparted", "On"}, {"StatNumberInBlock", "On"},
             {"StatPendingEntity", "On"}, {"StatNumberPending", "On"}, {"StatAverageWait", "On"}});
        Add("EntitySink", "Sink", {});
        model_.addEntityLine("Gen", 0, "Queue", 0);
        if (withAttributes) {
            Add("SetAttribute", "Set",
                {{"AttributeName", "A|B"}, {"AttributeFrom", "Dialog|Dialog"},
                 {"AttributeValue", "1|2"}, {"AttributeTreatAsVector", "1|1"}});
            Add("GetAttribute", "Get",
                {{"AttributeName", "A|B"}, {"AttributeMissing", "Error|Error"},
                 {"AttributeDefaultValue", "0|0"}, {"AttributeTreatAsVector", "1|1"},
                 {"AttributeSendTiming", "After entity departure|After entity departure"}});
            model_.addEntityLine("Queue", 0, "Set", 0);
            model_.addEntityLine("Set", 0, "Get", 0);
            model_.addEntityLine("Get", 0, "Server", 0);
        } else {
            model_.addEntityLine("Queue", 0, "Server", 0);
        }
        model_.addEntityLine("Server", 0, "Sink", 0);
        model_.setTimes(0, 1e300);
        model_.runUntil(0);
    }

    void RunFor(double time) { model_.runUntil(model_.currentTime() + time); }
    double Departed() const { return Exec<EntitySinkExecBlock>("Sink").GetNumberArrived(); }
    double AverageWait() const
    {
        return Exec<FIFOQueueExecBlock>("Queue").GetOutputPolicies().at(2)->GetAlgorithm()->GetValue();
    }

private:
    void Add(const std::string& type, const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& texts)
    {
        model_.addBlock(type, name);
        for (const auto& [param, text] : texts)
            model_.setParam(name, param, text);
    }
    template <class ExecBlock>
    const ExecBlock& Exec(const std::string& name) const
    {
        return dynamic_cast<const ExecBlock&>(
            *dynamic_cast<const HXBlock&>(model_.block(name)).GetExecBlock());
    }

    KRModel model_;
};

void RunBlockMD1(benchmark::State& state, bool withAttributes)
{
    BlockMD1 model(withAttributes);
    model.RunFor(10 * kChunk);  // past the warm-up: pools and stores at their working size
    const double firstDeparted = model.Departed();
    const std::uint64_t firstNews = globalNews;
    for (auto _ : state)
        model.RunFor(kChunk);
    const double departed = model.Departed() - firstDeparted;
    state.SetItemsProcessed(static_cast<std::int64_t>(departed));
    state.counters["new_per_entity"] = static_cast<double>(globalNews - firstNews) / departed;
    state.counters["average_wait"] = model.AverageWait();
}

void BM_MD1Blocks(benchmark::State& state) { RunBlockMD1(state, false); }
void BM_MD1AttributeBlocks(benchmark::State& state) { RunBlockMD1(state, true); }

// Arrivals and departures of one server, service time 1, waiting arrival times in a FIFO.
struct PlainEvent {
    double time;
    std::uint64_t sequence;  // ties in creation order, as the calendar does
    bool departure;
    bool operator>(const PlainEvent& other) const
    {
        return time > other.time || (time == other.time && sequence > other.sequence);
    }
};

void BM_MD1PlainLoop(benchmark::State& state)
{
    RNGExponential arrivals(kSeed, 1 / kArrivalRate);
    arrivals.Reset();
    std::priority_queue<PlainEvent, std::vector<PlainEvent>, std::greater<PlainEvent>> calendar;
    std::deque<double> waiting;  // arrival times
    std::uint64_t sequence = 0;
    bool busy = false;
    double waits = 0, served = 0;
    const auto startService = [&](double now, double arrival) {
        busy = true;
        waits += now - arrival;
        ++served;
        calendar.push({now + 1.0, sequence++, true});
    };
    calendar.push({0.0, sequence++, false});
    std::int64_t departed = 0;
    for (auto _ : state) {
        const PlainEvent event = calendar.top();
        calendar.pop();
        if (event.departure) {
            ++departed;
            busy = false;
            if (!waiting.empty()) {
                startService(event.time, waiting.front());
                waiting.pop_front();
            }
        } else {
            if (busy)
                waiting.push_back(event.time);
            else
                startService(event.time, event.time);
            calendar.push({event.time + arrivals.Draw(), sequence++, false});
        }
    }
    state.SetItemsProcessed(departed);
    state.counters["average_wait"] = waits / served;
}

}  // namespace

BENCHMARK(BM_MD1Blocks);
BENCHMARK(BM_MD1AttributeBlocks);
BENCHMARK(BM_MD1PlainLoop);
HX_BENCH_RATIO(BM_MD1Blocks, BM_MD1PlainLoop);
HX_BENCH_RATIO(BM_MD1AttributeBlocks, BM_MD1Blocks);
