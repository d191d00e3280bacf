/*
 * Runs the gate around one flag, open_, which Start and GateChanged write and IsPassing reports to
 * the pass-through base. Entities are pulled on two occasions: when the gate opens, and after a
 * delivery, by way of the scheduled RequestNext. CreatePolicies has to run before Start, which
 * reads the enable input, and before AfterDelivery, which counts through departed_.
 */
#include "blocks/EnabledGateExecBlock.h"

#include "blocks/EntityBlockSupport.h"
#include "blocks/SignalEventInput.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param { kSpecifyEventPriority = 0, kEventPriority = 1, kStatNumberDeparted = 2 };
}  // namespace

EnabledGateExecBlock::EnabledGateExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "IN", "OUT",
                           Notices::kDrop)
{
    request_.Set(this, &EnabledGateExecBlock::RequestNext, "EntityRequest");
    gate_.Set(this, &EnabledGateExecBlock::GateChanged, "Gate");
    SetStartFlag(true);
}

void EnabledGateExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    // Without a priority of its own, the gate event runs at -2 and so ahead of the pull at -1 of
    // the same time.
    const int execution =
        params.GetBool(kSpecifyEventPriority) ? kExecuteAtPriority : kExecuteAtPriorityMinus2;
    enable_ = CreateSignalEventInput(
        *this, 0, {kUpdateEnable, kEdgeEither, execution, ToInt32(params.GetDouble(kEventPriority))},
        &gate_);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

void EnabledGateExecBlock::Start() { open_ = enable_->GetValue(true) > 0.0; }

// The event carries the new signal value and belongs to this method, so it is read before it is
// deleted.
EventResult EnabledGateExecBlock::GateChanged(DesEvent* event)
{
    open_ = event->GetValue() > 0.0;
    delete event;
    if (open_)
        PullFirstAccepted();
    return EventResult::Empty();
}

EventResult EnabledGateExecBlock::RequestNext(DesEvent* event)
{
    delete event;
    // The gate may have closed between the scheduling of this pull and its run, so the flag is
    // tested again.
    if (open_)
        PullFirstAccepted();
    return EventResult::Empty();
}

void EnabledGateExecBlock::AfterDelivery()
{
    ScheduleEventNow(UpstreamPull::kPriority, &request_, nullptr);
    departed_.Increment();
}
