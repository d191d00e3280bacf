// A subgraph of the blocks' exec blocks, linked through the core's table context and stepped
// the way the host steps it: one hit at each next event time. Parameters are tables of
// numbers that a test may change during the run (tunable and live-read parameters).
#pragma once

#include "core/table_context.h"

#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/EventCallback.h"
#include "core/HXExecSubgraph.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace blocktest {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Parameter i as a number; bools are non-zero numbers, popups their option index.
class NumberParams : public HXBlockParams {
public:
    explicit NumberParams(std::vector<double> numbers) : values(std::move(numbers)) {}

    bool GetBool(int i) const override { return values.at(i) != 0.0; }
    int GetInt(int i) const override { return static_cast<int>(values.at(i)); }
    std::string GetString(int) const override { return {}; }
    double GetDouble(int i) const override { return values.at(i); }
    DesData GetDesData(int i) const override { return DesData(values.at(i)); }
    std::vector<DesData> GetDesDataVector(int) const override { return {}; }

    std::vector<double> values;
};

// The dialogs' defaults, in parameter order; statistics "On" where a test reads them.
inline std::vector<double> GeneratorDefaults()
{
    // EntityType, ResponseWhenBlocked, ResponseWhenUnblocked, GenerateEntitiesUpon,
    // Distribution, Period, InitialSeed, Minimum, Maximum, Mean, PriorityEntityGeneration,
    // GenerateEntityAtSimulationStart, StatNumberDeparted, StatPendingEntity,
    // StatAverageIntergenerationTime
    return {0, 0, 0, 0, 0, 1, 12345, 0, 1, 1, 300, 1, 1, 1, 1};
}
inline std::vector<double> QueueDefaults(double capacity = 25)
{
    // Capacity, EnableTOPort, StatNumberDeparted, StatNumberInBlock, StatAverageWait,
    // StatAverageQueueLength, StatNumberTimedout
    return {capacity, 0, 1, 1, 1, 1, 1};
}
inline std::vector<double> InfiniteServerDefaults(double serviceTime = 1)
{
    // ServiceTimeFrom, ServiceTime, EventPriority, EnableTOPort, then the six statistics
    return {0, serviceTime, 500, 0, 1, 1, 1, 1, 1, 1};
}
inline std::vector<double> NServerDefaults(double servers = 5, double serviceTime = 1)
{
    // NumberOfServers, then the infinite server's parameters
    return {servers, 0, serviceTime, 500, 0, 1, 1, 1, 1, 1, 1};
}
inline std::vector<double> SinkDefaults(bool pathOpen = true)
{
    return {pathOpen ? 1.0 : 0.0, 1};  // PathOpen, StatNumberArrived
}

// Answers every pull of its output 0 with the next of its values (the last one repeats).
class SignalSourceBlock : public HXExecBlock {
public:
    SignalSourceBlock(HXExecContext* context, std::vector<double> values)
        : HXExecBlock(context, {}, nullptr), values_(std::move(values))
    {
        request_.Set(this, &SignalSourceBlock::Answer, "SignalRequest");
    }

    void CreatePolicies(KRBlock*) override
    {
        output_.reset(new RequestOutportPolicy(this, 0, &request_, kEnvHostSimulation));
        AddOutputPolicy(output_.get());
    }
    int Pulls() const { return pulls_; }

private:
    EventResult Answer(DesEvent* event)
    {
        delete event;
        const std::size_t at = std::min<std::size_t>(pulls_++, values_.size() - 1);
        output_->SetValue(values_[at]);
        return EventResult::Empty();
    }

    EventCallback request_;
    std::unique_ptr<RequestOutportPolicy> output_;
    std::vector<double> values_;
    int pulls_ = 0;
};

// A downstream end the test opens and closes: closed, it answers blocked; opening pulls
// (priority -1, as the blocks' pulls). Records the time of every arrival.
class GateSinkBlock : public HXExecBlock {
public:
    explicit GateSinkBlock(HXExecContext* context, bool open = true)
        : HXExecBlock(context, {}, nullptr), open_(open)
    {
        pull_.Set(this, &GateSinkBlock::Pull, "EntityRequest");
        AddEntityInport(in_, 0, &GateSinkBlock::IsBlocked, &GateSinkBlock::Receive, "IN");
    }

    void ConnectPorts() override { ConnectEntityInport(in_, 0); }
    void Open()
    {
        open_ = true;
        ScheduleEventNow(-1, &pull_, nullptr);
    }
    void Close() { open_ = false; }
    DesInport& In() { return in_; }
    const std::vector<double>& Arrivals() const { return arrivals_; }

private:
    bool IsBlocked(DesEvent*&, int) { return !open_; }
    bool Receive(DesEvent*& event, int)
    {
        arrivals_.push_back(GetSubgraph()->GetCurrentTime());
        delete event;
        event = nullptr;
        return !open_;
    }
    EventResult Pull(DesEvent* event)
    {
        delete event;
        DesEvent* none = nullptr;
        if (open_)
            in_.RequestFromPeers(none);
        return EventResult::Empty();
    }

    EventCallback pull_;
    DesInport in_;
    bool open_;
    std::vector<double> arrivals_;
};

// A downstream block that may refuse a delivery it said it could take: while refusing it
// answers "not blocked" and then gives every arriving event back. It also answers blocked
// for the first entities it is asked about, as many as told, and refuses those for good.
// Pull pulls from upstream (priority -1, as the blocks' pulls).
class PickySinkBlock : public HXExecBlock {
public:
    explicit PickySinkBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        pull_.Set(this, &PickySinkBlock::OnPull, "EntityRequest");
        AddEntityInport(in_, 0, &PickySinkBlock::IsBlocked, &PickySinkBlock::Receive, "IN");
    }

    void ConnectPorts() override { ConnectEntityInport(in_, 0); }
    void SetRefusing(bool refusing) { refusing_ = refusing; }
    void BlockFirstAsked(int count) { blockFirstAsked_ = count; }
    void Pull() { ScheduleEventNow(-1, &pull_, nullptr); }
    int Arrivals() const { return arrivals_; }
    int Refusals() const { return refusals_; }

private:
    bool IsBlocked(DesEvent*& event, int)
    {
        const DesEntity* entity = event->GetEntity();
        if (refused_.count(entity) != 0)
            return true;
        if (blockFirstAsked_ == 0)
            return false;
        --blockFirstAsked_;
        refused_.insert(entity);
        return true;
    }
    bool Receive(DesEvent*& event, int)
    {
        if (refusing_ || refused_.count(event->GetEntity()) != 0) {
            ++refusals_;
            return true;
        }
        ++arrivals_;
        delete event;
        event = nullptr;
        return false;
    }
    EventResult OnPull(DesEvent* event)
    {
        delete event;
        DesEvent* none = nullptr;
        in_.RequestFromPeers(none);
        return EventResult::Empty();
    }

    DesInport in_;
    EventCallback pull_;
    bool refusing_ = false;
    int blockFirstAsked_ = 0;
    std::set<const DesEntity*> refused_;  // not owned; compared only
    int arrivals_ = 0;
    int refusals_ = 0;
};

class BlockModel {
public:
    BlockModel() = default;
    BlockModel(const BlockModel&) = delete;
    BlockModel& operator=(const BlockModel&) = delete;

    // A block of the library with its parameter table; Params(block) changes it later.
    template <class Block>
    Block& Add(std::vector<double> params)
    {
        auto* numbers = new NumberParams(std::move(params));
        Block& block = enginetest::File<Block>(subgraph, &context,
                                               boost::shared_ptr<HXBlockParams>(numbers), nullptr);
        params_.push_back({&block, numbers});
        blocks_.push_back(&block);
        return block;
    }
    // A test block, built from its own arguments.
    template <class Block, class... Args>
    Block& AddTestBlock(Args&&... args)
    {
        Block& block = enginetest::File<Block>(subgraph, &context, std::forward<Args>(args)...);
        blocks_.push_back(&block);
        return block;
    }
    std::vector<double>& Params(const HXExecBlock& block)
    {
        for (auto& [owner, numbers] : params_)
            if (owner == &block)
                return numbers->values;
        throw std::logic_error("no parameters for this block");
    }
    void Link(HXExecBlock& from, HXExecBlock& to) { context.Link(&from, 0, &to, 0); }
    void SignalLine(HXExecBlock& from, HXExecBlock& to) { context.Line(&from, 0, &to, 0); }

    // What the host does up to the first hit: policies, connections, then at the first hit
    // the initial-value pass and the start of the blocks that ask for it.
    void Begin(double startTime = 0.0)
    {
        for (HXExecBlock* block : blocks_)
            block->CreatePolicies(nullptr);
        for (HXExecBlock* block : blocks_)
            if (block->GetStartFlag())
                subgraph.AddStartBlock(block);
        subgraph.ConnectBlocks();
        subgraph.SetCurrentTime(startTime);
        subgraph.ComputeInitialValues();
        subgraph.StartBlocks();
        subgraph.SetInitialValuesDone(true);
        AfterStep();
    }
    // One host hit at the next event time; false when nothing is pending.
    bool Step()
    {
        const double next = subgraph.GetNextEventTime();
        if (std::isinf(next))
            return false;
        subgraph.SetCurrentTime(next);
        subgraph.RunEventsUntil(next);
        AfterStep();
        return true;
    }
    // Hits at every event time up to and including stop.
    void RunUntil(double stop)
    {
        while (subgraph.GetNextEventTime() <= stop)
            Step();
    }
    // Something a test does at time t, e.g. opening a gate, followed by the events it causes.
    void At(double t, const std::function<void()>& action)
    {
        RunUntil(std::nexttoward(t, -kInf));
        subgraph.SetCurrentTime(t);
        action();
        subgraph.RunEventsUntil(t);
        AfterStep();
    }
    double Now() const { return subgraph.GetCurrentTime(); }

    // What the block last published on statistic output index.
    double Stat(HXExecBlock& block, int index) { return context.OutputBuffer(&block, index); }
    std::vector<double> Stats(HXExecBlock& block, int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(Stat(block, i));
        return values;
    }
    // Called after each hit, e.g. to integrate a statistic over time.
    std::function<void(double now)> onStep;

    contexttest::TableContext context;  // before the subgraph: the blocks use it to the end
    HXExecSubgraph subgraph;

private:
    void AfterStep()
    {
        if (onStep)
            onStep(Now());
    }

    std::vector<HXExecBlock*> blocks_;  // in creation order; owned by the subgraph
    std::vector<std::pair<const HXExecBlock*, NumberParams*>> params_;  // owned by the blocks
};

// The diagnostic that f raises as "identifier: message", or "" when it raises none.
template <class F>
std::string RaisedDiagnostic(F&& f)
{
    try {
        f();
    } catch (const knsvDiagnosticException& error) {
        return error.identifier() + ": " + error.message();
    }
    return {};
}

}  // namespace blocktest
