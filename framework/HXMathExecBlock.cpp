/*
 * Drives a wrapped discrete block through three callbacks: input updates, pulls on an output and
 * the deferred state update. The constructor binds them before creating the port policies that
 * take their addresses. stateUpdatePending_ links the first and the last, so that several output
 * computations can lead to one state update.
 */
#include "framework/HXMathExecBlock.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputControlPolicy.h"
#include "core/OutputControlPolicy.h"
#include "core/OutputToPort.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"

#include <korrin/sim/discrete_block_exec_wrapper.h>

HXMathExecBlock::HXMathExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock)
    : WrappedHostExecBlock(context, hostExecBlock)
{
    updateCallback_.Set(this, &HXMathExecBlock::OnInputUpdate, GetName());
    requestCallback_.Set(this, &HXMathExecBlock::OnSignalRequest, "SignalRequest");
    stateUpdateCallback_.Set(this, &HXMathExecBlock::OnStateUpdate, "StateUpdate");
    const int numInputs = NumHostInputs();
    for (int i = 0; i < numInputs; ++i)
        inputPolicies_.push_back(context->CreateUnlistedReactiveInport(
            this, i, kUpdateSampleTimeHit, kEdgeEither, kExecuteDirect, 0, &updateCallback_));
    const int numOutputs = NumHostOutputs();
    for (int i = 0; i < numOutputs; ++i)
        outputPolicies_.push_back(context->CreateWrappedRequestOutport(this, i, &requestCallback_));
}

EventResult HXMathExecBlock::OnInputUpdate(DesEvent* event)
{
    delete event;
    GetDiscreteWrapper()->Output();
    // With two inputs updated in one instant, this handler runs twice: Output is called twice, but
    // the second run finds the flag set and schedules nothing, so Update runs once.
    if (!stateUpdatePending_) {
        ScheduleEventNow(kStateUpdatePriority, &stateUpdateCallback_, nullptr);
        stateUpdatePending_ = true;
    }
    for (const auto& policy : outputPolicies_)
        policy->Publish();
    return EventResult::Empty();
}

EventResult HXMathExecBlock::OnSignalRequest(DesEvent* event)
{
    delete event;
    for (const auto& policy : inputPolicies_)
        policy->RequestValue();
    return EventResult::Empty();
}

EventResult HXMathExecBlock::OnStateUpdate(DesEvent* event)
{
    delete event;
    // Cleared so that the next input update schedules a state update again; left set, the state
    // would stop advancing after the first one.
    stateUpdatePending_ = false;
    GetDiscreteWrapper()->Update();
    return EventResult::Empty();
}
