// The container and scheduler of one discrete-event subgraph: it owns the exec blocks, keeps
// the gateways in the order of the subgraph block's ports, holds the clock and the calendar,
// and runs events up to a given time. The run loop never moves the clock: every event run in
// one step sees the host time, also one due within the tolerance beyond it.
#pragma once

#include "core/DesDataInfo.h"
#include "core/EventCalendar.h"
#include "core/PointeeRef.h"
#include "core/PortPeer.h"

#include <korrin/sim/discrete_block_exec_wrapper.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DesEvent;
class EntityList;
class HXExecBlock;
class KRBlock;
class KRFcnCallExecBlock;
class OutputControlPolicy;
class ReactiveInportPolicy;

class HXExecSubgraph {
public:
    HXExecSubgraph();
    HXExecSubgraph(const HXExecSubgraph&) = delete;
    HXExecSubgraph& operator=(const HXExecSubgraph&) = delete;
    // Deletes the pending events first, then the exec blocks and the wrappers.
    virtual ~HXExecSubgraph();

    // Connections as the generated executable's tables know them; the base has none.
    virtual PortPeer GetEntityInportSource(HXExecBlock* block, int port);
    virtual PortPeer GetEntityOutportDestination(HXExecBlock* block, int port);
    virtual PortPeer GetSignalInportSource(HXExecBlock* block, int port);
    virtual PortPeer GetSignalOutportDestination(HXExecBlock* block, int port);
    virtual double* GetOutputBuffer(HXExecBlock* block, int port);

    // Building at link time. A block filed again under the same host block replaces (and
    // deletes) the earlier one.
    void AddExecBlock(KRBlock* hostBlock, std::unique_ptr<HXExecBlock> block);
    HXExecBlock* FindExecBlock(KRBlock* hostBlock) const;  // null when none is filed
    void AddDataInputGateway(HXExecBlock* gateway);
    void AddDataOutputGateway(HXExecBlock* gateway);
    void AddFcnCallInputGateway(HXExecBlock* gateway);
    void AddFcnCallOutputGateway(HXExecBlock* gateway);
    void AddStartBlock(HXExecBlock* block);
    // The host execution object of a member block that makes host function calls: the
    // host's start, initialize, enable and disable reach it through the subgraph block, as
    // they reach the wrapped host blocks.
    void AddFcnCallMemberHost(KRFcnCallExecBlock* host);
    // The host's wrapper around a host discrete block inside the subgraph.
    void AddDiscreteWrapper(KRBlock* hostBlock, std::unique_ptr<DiscreteBlockExecWrapper> wrapper);
    // The first wrapper listed for the block, else the host's null wrapper.
    DiscreteBlockExecWrapper* FindDiscreteWrapper(KRBlock* hostBlock) const;
    void SetSampleTimeIndexes(std::vector<std::int32_t> indexes);

    // Scheduling and running.
    double GetCurrentTime() const { return time_; }
    EntityList* GetEntityList() const { return entityList_.get(); }
    void SetCurrentTime(double time) { time_ = time; }
    // Takes the event. One with a NaN time or without a callback would stall or crash the
    // run loop: it is deleted with its entity and a host diagnostic is raised. When the
    // calendar cannot grow, the event is deleted too and the allocation failure propagates.
    void ScheduleEvent(DesEvent* event)
    {
        const EventCallback* callback = event->GetCallback();
        if (callback == nullptr || !callback->IsSet() || std::isnan(event->GetTime()))
            RefuseEvent(event);
        try {
            calendar_.Insert(event);
        } catch (...) {
            delete event;
            throw;
        }
    }
    // Runs, in calendar order, every event due by t within a relative tolerance; each event
    // leaves the calendar before its callback runs.
    inline void RunEventsUntil(double t);
    // +infinity when nothing is pending.
    double GetNextEventTime() const
    {
        const DesEvent* first = calendar_.First();
        return first != nullptr ? first->GetTime() : std::numeric_limits<double>::infinity();
    }
    std::size_t GetNumPendingEvents() const { return calendar_.GetCount(); }
    // Deletes every pending event with its entity.
    void ClearEvents();

    // Passes over the blocks, each in its list's order.
    void ConnectBlocks();  // then deletes the events scheduled while connecting
    void StartBlocks();    // then empties the start list
    void TerminateBlocks();
    void PauseBlocks();
    void ContinueBlocks();
    void LatchInputs();
    void PropagateInputs();
    // The wrapped host blocks, then the function-call member hosts.
    void StartDiscreteBlocks();
    void InitializeDiscreteBlocks();
    void EnableDiscreteBlocks();
    void DisableDiscreteBlocks();

    // The initial-value pass: the listed reactive inputs are muted, every data input is
    // latched, then every one is propagated, the listed statistics are published, the inputs
    // are restored and both lists emptied. So no input update of the pass is an event, and
    // the reactive inputs start from the inputs' initial values.
    void ComputeInitialValues();
    // The pass in steps. Reactivating also empties both lists; restoring empties nothing.
    void DeactivateReactiveInports();
    void OutputStatisticInitialValues();
    void ReactivateReactiveInports();
    void RestoreReactiveInports();
    // Filled while the blocks create their policies.
    void AddToMuteList(ReactiveInportPolicy* policy) { muteList_.push_back(policy); }
    void AddToStatisticList(OutputControlPolicy* policy) { statisticList_.push_back(policy); }
    const std::vector<ReactiveInportPolicy*>& GetMuteList() const { return muteList_; }
    const std::vector<OutputControlPolicy*>& GetStatisticList() const { return statisticList_; }
    void SetInitialValuesDone(bool done) { initialValuesDone_ = done; }
    bool AreInitialValuesDone() const { return initialValuesDone_; }

    // For code generation: each attribute of the "BlankEntity" type with its value
    // description, in name order. A definition of a type other than DesData carries no
    // description and is given one of unknown width, complexity and frameness.
    void GetBlankEntityAttributes(std::vector<std::pair<std::string, PointeeRef<DesDataInfo>>>& list) const;

    const std::vector<HXExecBlock*>& GetDataInputGateways() const { return dataInputs_; }
    const std::vector<HXExecBlock*>& GetDataOutputGateways() const { return dataOutputs_; }
    const std::vector<HXExecBlock*>& GetFcnCallInputGateways() const { return fcnCallInputs_; }
    const std::vector<HXExecBlock*>& GetFcnCallOutputGateways() const { return fcnCallOutputs_; }
    const std::vector<std::int32_t>& GetSampleTimeIndexes() const { return sampleTimeIndexes_; }

private:
    // Events due within 128 units in the last place beyond the host time run in its step.
    static constexpr double kRunTolerance = 1.0 + 128.0 / 4503599627370496.0;  // 1 + 128 * 2^-52

    [[noreturn]] void RefuseEvent(DesEvent* event);
    template <class Pass>
    void ForEachBlock(Pass pass);
    template <class Pass>
    void ForEachWrapper(Pass pass);
    template <class Pass>
    void ForEachHostObject(Pass pass);

    struct WrapperEntry {
        KRBlock* hostBlock;                                // not owned
        std::unique_ptr<DiscreteBlockExecWrapper> wrapper;
    };

    std::unique_ptr<EntityList> entityList_;  // first member: outlives every entity's holder
    std::vector<ReactiveInportPolicy*> muteList_;        // muted by the initial-value pass
    std::vector<OutputControlPolicy*> statisticList_;    // published by the initial-value pass
    std::vector<HXExecBlock*> startList_;                        // started at the first hit
    std::map<KRBlock*, std::unique_ptr<HXExecBlock>> blocks_;    // every exec block, owned
    std::vector<WrapperEntry> wrappers_;                         // wrapped host blocks, in order
    std::vector<KRFcnCallExecBlock*> fcnCallMemberHosts_;        // the host's, filing order
    std::vector<HXExecBlock*> dataInputs_;      // host-to-discrete data gateways, port order
    std::vector<HXExecBlock*> dataOutputs_;     // discrete-to-host data gateways
    std::vector<HXExecBlock*> fcnCallInputs_;   // host-to-discrete function-call gateways
    std::vector<HXExecBlock*> fcnCallOutputs_;  // discrete-to-host function-call gateways
    double time_ = 0.0;                         // the clock every block reads
    EventCalendar calendar_;                    // pending events; they belong to nobody
    std::vector<std::int32_t> sampleTimeIndexes_;  // host sample-time index per data input
    bool initialValuesDone_ = false;            // first-hit work has run
};

// Inline: the run loop's hot path (bench/engine_bench.cpp).
inline DesEvent* HXExecBlock::ScheduleEventAt(double time, std::int32_t priority,
                                              EventCallback* callback, DesEntity* entity)
{
    auto* event = new DesEvent(time, priority, callback, entity);
    if (subgraph_ == nullptr) [[unlikely]]
        RefuseOutsideSubgraph(event);
    subgraph_->ScheduleEvent(event);
    return event;
}

inline void HXExecSubgraph::RunEventsUntil(double t)
{
    // Dividing for negative times widens the limit there too, so that an event due at a
    // negative host time is not left pending at that time for ever.
    const double limit = t >= 0.0 ? t * kRunTolerance : t / kRunTolerance;
    const auto isDue = [limit](const DesEvent* event) {
        return event != nullptr && limit >= event->GetTime();
    };
    // The first test and the later ones are separate branches: each is then predictable on
    // its own (a step mostly has an event to run, and mostly ends after a few), which one
    // shared branch behind the callbacks' own branches is not.
    DesEvent* event = calendar_.First();
    if (!isDue(event))
        return;
    do {
        calendar_.EraseFirst();
        event->Execute();
        event = calendar_.First();
    } while (isDue(event));
}
