/*
 * Runs the gate: CreatePolicies ties signal input 0 to releaseEvent_, whose callback Release pulls
 * one entity from upstream. The base class learns through IsPassing, which returns releasing_,
 * whether the gate is open. So releasing_ is true just for the length of that pull.
 */
#include "blocks/ReleaseGateExecBlock.h"

#include "blocks/SignalEventInput.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param { kOpenGateUpon = 0, kStatNumberDeparted = 4 };
}  // namespace

ReleaseGateExecBlock::ReleaseGateExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "IN", "OUT",
                           Notices::kDrop)
{
    releaseEvent_.Set(this, &ReleaseGateExecBlock::Release, "ReleaseGateEvent");
}

void ReleaseGateExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    release_ = CreateSignalEventInput(
        *this, 0,
        ReadSignalEventSettings(params, SignalEventParamsFrom(kOpenGateUpon),
                                kExecuteAtPriorityMinus2),
        &releaseEvent_);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

EventResult ReleaseGateExecBlock::Release(DesEvent* event)
{
    delete event;
    // The flag has to be up before the pull, or IsPassing would report a closed gate, and down
    // again afterwards so that the gate is shut between events.
    releasing_ = true;
    PullFirstAccepted();
    releasing_ = false;
    return EventResult::Empty();
}
