/*
 * Takes the blocks of one subgraph through connecting, starting, initial values, pausing and
 * termination. It owns the exec blocks, the discrete wrappers and the pending events; the gateway,
 * start, mute, statistic and function-call host lists hold bare pointers to objects owned
 * elsewhere, which must outlive their entries. Most phase methods pass one call to each member of
 * a list. Connecting ends by emptying the calendar, so it has to come before anything schedules
 * events for the run.
 */
#include "core/HXExecSubgraph.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include "core/DesEvent.h"
#include "core/EngineError.h"
#include "core/EntityDef.h"
#include "core/EntityList.h"
#include "core/DeactivatedReactiveInportPolicy.h"
#include "core/HXExecBlock.h"
#include "core/OutputControlPolicy.h"
#include "core/ReactiveInportPolicy.h"

#include <cmath>

namespace {
// Frees the events that ClearEvents takes out of the calendar, so a scheduled event must come from
// plain new.
struct DeleteEvent {
    void operator()(DesEvent* event) const { delete event; }
};

// Each name falls back to "unknown" on its own, so even an event without a callback can be
// described. A callback named Tick without a target reads: the event 'Tick' of block 'unknown'.
std::string DescribeEvent(const DesEvent& event)
{
    const EventCallback* callback = event.GetCallback();
    const HXExecBlock* block = callback != nullptr ? callback->GetTarget() : nullptr;
    return "the event '" + (callback != nullptr ? callback->GetName() : std::string("unknown")) +
           "' of block '" + (block != nullptr ? block->GetName() : std::string("unknown")) + "'";
}
}  // namespace

HXExecSubgraph::HXExecSubgraph() : entityList_(std::make_unique<EntityList>()) {}

HXExecSubgraph::~HXExecSubgraph()
{
    // Pending events may carry entities, which must go while their blocks still exist.
    ClearEvents();
    // Cleared by hand so that the order is events, blocks, wrappers, whatever order the members
    // are declared in.
    blocks_.clear();
    wrappers_.clear();
}

// These lookups ignore their arguments and answer with a null peer or buffer, so a caller must
// test the pointer before using it.
PortPeer HXExecSubgraph::GetEntityInportSource(HXExecBlock*, int) { return {nullptr, 0}; }
PortPeer HXExecSubgraph::GetEntityOutportDestination(HXExecBlock*, int) { return {nullptr, 0}; }
PortPeer HXExecSubgraph::GetSignalInportSource(HXExecBlock*, int) { return {nullptr, 0}; }
PortPeer HXExecSubgraph::GetSignalOutportDestination(HXExecBlock*, int) { return {nullptr, 0}; }
double* HXExecSubgraph::GetOutputBuffer(HXExecBlock*, int) { return nullptr; }

void HXExecSubgraph::AddExecBlock(KRBlock* hostBlock, std::unique_ptr<HXExecBlock> block)
{
    // Add each host block once: a second block under the same key destroys the first, and the bare
    // pointers in the other lists are not updated.
    blocks_[hostBlock] = std::move(block);
}

HXExecBlock* HXExecSubgraph::FindExecBlock(KRBlock* hostBlock) const
{
    auto at = blocks_.find(hostBlock);
    return at == blocks_.end() ? nullptr : at->second.get();
}

// The position in this list becomes the gateway's input number: PropagateInputs passes 0 to the
// first one added, 1 to the next. Gateways must therefore be added in input order.
void HXExecSubgraph::AddDataInputGateway(HXExecBlock* gateway) { dataInputs_.push_back(gateway); }
void HXExecSubgraph::AddDataOutputGateway(HXExecBlock* gateway) { dataOutputs_.push_back(gateway); }
void HXExecSubgraph::AddFcnCallInputGateway(HXExecBlock* gateway)
{
    fcnCallInputs_.push_back(gateway);
}
void HXExecSubgraph::AddFcnCallOutputGateway(HXExecBlock* gateway)
{
    fcnCallOutputs_.push_back(gateway);
}
void HXExecSubgraph::AddStartBlock(HXExecBlock* block) { startList_.push_back(block); }

void HXExecSubgraph::AddDiscreteWrapper(KRBlock* hostBlock,
                                        std::unique_ptr<DiscreteBlockExecWrapper> wrapper)
{
    wrappers_.push_back({hostBlock, std::move(wrapper)});
}

DiscreteBlockExecWrapper* HXExecSubgraph::FindDiscreteWrapper(KRBlock* hostBlock) const
{
    for (const auto& entry : wrappers_)
        if (entry.hostBlock == hostBlock)
            return entry.wrapper.get();
    // A miss gives this shared object instead of null, so the result can be used without a null
    // test, but a caller who needs to know about the miss must compare with its address.
    return &DiscreteBlockExecWrapper::mNullDomainBlock;
}

void HXExecSubgraph::SetSampleTimeIndexes(std::vector<std::int32_t> indexes)
{
    sampleTimeIndexes_ = std::move(indexes);
}

void HXExecSubgraph::GetBlankEntityAttributes(
    std::vector<std::pair<std::string, PointeeRef<DesDataInfo>>>& list) const
{
    const EntityDef& type = *entityList_->GetBlankPrototype().GetEntityDef();
    for (const PointeeRef<AttribDef>& definition : type.GetAttribDefs()) {
        PointeeRef<DesDataInfo> shape = definition->GetShape();
        // An attribute without a shape gets a placeholder, so no pair in the list carries a null
        // descriptor. Entries already in the list stay, as the loop only appends.
        if (!shape)
            shape = PointeeRef<DesDataInfo>(new DesDataInfo(-1, 0, -1, -1, 0, nullptr));
        list.emplace_back(definition->GetName(), std::move(shape));
    }
}

// Takes over the event, deletes it and raises. A missing callback is tested first, so an event
// that also has time NaN is reported for its callback. Everything else is reported as time NaN, so
// only events with one of these two faults may be passed in.
void HXExecSubgraph::RefuseEvent(DesEvent* event)
{
    // The text and the flag are read before the delete because both reach into the event, and the
    // delete comes before the raise because control does not return from it.
    const std::string what = DescribeEvent(*event);
    const EventCallback* callback = event->GetCallback();
    const bool hasCallback = callback != nullptr && callback->IsSet();
    delete event;
    if (!hasCallback)
        RaiseEngineError("Halvex:EventWithoutCallback",
                         "Cannot schedule " + what + ": it has no callback to run.");
    RaiseEngineError("Halvex:InvalidEventTime", "Cannot schedule " + what + " at time NaN.");
}

void HXExecSubgraph::ClearEvents()
{
    calendar_.ClearAndDispose(DeleteEvent{});
}

// Walks blocks_, which is keyed by host pointer, so a pass must not count on blocks being visited
// in the order they were added.
template <class Pass>
void HXExecSubgraph::ForEachBlock(Pass pass)
{
    for (auto& [hostBlock, block] : blocks_)
        pass(*block);
}

void HXExecSubgraph::ConnectBlocks()
{
    ForEachBlock([](HXExecBlock& block) { block.ConnectPorts(); });
    // Drops events left from earlier as well as those scheduled while the ports were being
    // connected.
    ClearEvents();
}

void HXExecSubgraph::StartBlocks()
{
    // Emptied before any block starts, so a second call starts nothing even after a throw.
    std::vector<HXExecBlock*> starting;
    starting.swap(startList_);
    // Blocks start in the order they were added. One added by another block's Start lands in the
    // emptied startList_ and waits for the next call.
    for (HXExecBlock* block : starting)
        block->Start();
}

void HXExecSubgraph::TerminateBlocks()
{
    ForEachBlock([](HXExecBlock& block) { block.Terminate(); });
}

void HXExecSubgraph::PauseBlocks()
{
    ForEachBlock([](HXExecBlock& block) { block.Pause(); });
}

void HXExecSubgraph::ContinueBlocks()
{
    ForEachBlock([](HXExecBlock& block) { block.Continue(); });
}

// Separate from PropagateInputs so that all gateways can latch before the first one propagates and
// sets off reactions.
void HXExecSubgraph::LatchInputs()
{
    for (HXExecBlock* gateway : dataInputs_)
        gateway->LatchInput();
}

void HXExecSubgraph::PropagateInputs()
{
    for (std::size_t i = 0; i < dataInputs_.size(); ++i)
        dataInputs_[i]->PropagateInput(static_cast<int>(i));
}

template <class Pass>
void HXExecSubgraph::ForEachWrapper(Pass pass)
{
    for (auto& entry : wrappers_)
        pass(*entry.wrapper);
}

// The pass meets two different types, wrappers first and then function-call hosts, so it must be
// generic and call only what both offer. ForEachWrapper receives a copy of it, so state must be
// captured by reference.
template <class Pass>
void HXExecSubgraph::ForEachHostObject(Pass pass)
{
    ForEachWrapper(pass);
    for (KRFcnCallExecBlock* host : fcnCallMemberHosts_)
        pass(*host);
}

void HXExecSubgraph::AddFcnCallMemberHost(KRFcnCallExecBlock* host)
{
    // The host is not owned and is later dereferenced without a test, so it must not be null and
    // must outlive its use here.
    fcnCallMemberHosts_.push_back(host);
}

void HXExecSubgraph::StartDiscreteBlocks()
{
    ForEachHostObject([](auto& host) { host.Start(); });
}

void HXExecSubgraph::InitializeDiscreteBlocks()
{
    ForEachHostObject([](auto& host) { host.Initialize(); });
}

void HXExecSubgraph::EnableDiscreteBlocks()
{
    ForEachHostObject([](auto& host) { host.Enable(); });
}

void HXExecSubgraph::DisableDiscreteBlocks()
{
    ForEachHostObject([](auto& host) { host.Disable(); });
}

void HXExecSubgraph::ComputeInitialValues()
{
    // Muting must precede propagation, or the listed inputs would react to their first values.
    // Statistics are published while the inputs are still muted, and reactivation comes last
    // because it empties both lists. A second call therefore mutes and publishes only policies
    // added since.
    DeactivateReactiveInports();
    LatchInputs();
    PropagateInputs();
    OutputStatisticInitialValues();
    ReactivateReactiveInports();
}

void HXExecSubgraph::DeactivateReactiveInports()
{
    // Install changes the listed policy in place and RestoreBinding undoes it, so an entry must
    // stay in the list between the two.
    for (ReactiveInportPolicy* policy : muteList_)
        DeactivatedReactiveInportPolicy::Install(*policy);
}

void HXExecSubgraph::OutputStatisticInitialValues()
{
    for (OutputControlPolicy* policy : statisticList_)
        policy->Publish();
}

void HXExecSubgraph::ReactivateReactiveInports()
{
    // Restoring needs the list, so it comes before the clearing.
    RestoreReactiveInports();
    muteList_.clear();
    statisticList_.clear();
}

// Leaves both lists filled, unlike ReactivateReactiveInports, so the same policies can be muted
// again.
void HXExecSubgraph::RestoreReactiveInports()
{
    for (ReactiveInportPolicy* policy : muteList_)
        policy->RestoreBinding();
}
