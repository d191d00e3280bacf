/*
 * Decides for each update of a signal input whether its block reacts. OnInputUpdate has the
 * trigger compare the last two buffer readings and, on an event, hands the value to the execution
 * policy; function-call inputs skip the comparison. Trigger and execution policy can be replaced
 * separately after construction. The subclasses either add a callback that runs regardless of the
 * trigger or fix the choices for a gateway.
 */
#include "core/ReactiveInportPolicy.h"

#include "core/DeactivatedReactiveInportPolicy.h"
#include "core/DesSignalInport.h"

#include <utility>

namespace {
// Returns the code so that the check can sit in the delegating constructor's argument list, ahead
// of the port. The execution policy itself is made later, because it needs the owner and this
// policy.
int CheckedExecutionType(int executionType)
{
    CheckSignalExecutionType(executionType);
    return executionType;
}
}  // namespace

ReactiveInportPolicy::ReactiveInportPolicy(HXExecBlock* owner, int logicalPort, int updateType,
                                           int edge, int executionType, std::int32_t priority,
                                           EventCallback* callback, ExecEnvironment environment)
    : ReactiveInportPolicy(owner, logicalPort, MakeSignalTrigger(updateType, edge),
                           CheckedExecutionType(executionType), priority, callback, environment)
{
}

ReactiveInportPolicy::ReactiveInportPolicy(HXExecBlock* owner, int logicalPort,
                                           SignalTrigger trigger, int executionType,
                                           std::int32_t priority, EventCallback* callback,
                                           ExecEnvironment environment)
    : InputFromPort(owner, logicalPort, environment)
{
    InstallTrigger(std::move(trigger));
    SetExecutionPolicy(executionType, priority, callback);
}

ReactiveInportPolicy::~ReactiveInportPolicy() = default;

EventResult ReactiveInportPolicy::OnInputUpdate(const double* value, int)
{
    // The order of the tests matters: a function-call input must not reach HasEventOccurred, which
    // would shift the stored values.
    if (!IsFunctionCall() && !HasEventOccurred())
        return EventResult::Empty();
    return execution_->Execute(value);
}

EventResult ReactiveInportPolicy::ProcessCurrentValue()
{
    const double value = GetValue(true);
    return OnInputUpdate(&value, 0);
}

bool ReactiveInportPolicy::HasEventOccurred()
{
    // Call this once per update. With readings 0 then 5 the trigger gets (0, 5); a second call
    // without a new value gives it (5, 5), and the change is lost.
    previous_ = current_;
    current_ = GetValue(true);
    return trigger_->IsEvent(previous_, current_);
}

void ReactiveInportPolicy::SetUpdatePolicy(int updateType, int edge)
{
    InstallTrigger(MakeSignalTrigger(updateType, edge));
}

void ReactiveInportPolicy::InstallTrigger(SignalTrigger trigger)
{
    trigger_ = std::move(trigger.policy);
    SetFunctionCall(trigger.functionCall);
}

void ReactiveInportPolicy::SetExecutionPolicy(int executionType, std::int32_t priority,
                                              EventCallback* callback)
{
    execution_ = MakeSignalExecutionPolicy(executionType, priority, callback, GetOwner(), this);
}

void ReactiveInportPolicy::RestoreBinding()
{
    // The port must be pointed back here before the muting policy is deleted, or it would be left
    // bound to a destroyed object.
    GetPort()->SetPolicy(this);
    muting_.reset();
}

ReactiveInputPortWithUnconditionalProcessing::ReactiveInputPortWithUnconditionalProcessing(
    HXExecBlock* owner, int logicalPort, int updateType, int edge, int executionType,
    std::int32_t priority, EventCallback* callback, EventCallback* extraCallback,
    ExecEnvironment environment)
    : ReactiveInportPolicy(owner, logicalPort, updateType, edge, executionType, priority,
                           callback, environment),
      extraCallback_(extraCallback)
{
}

EventResult ReactiveInputPortWithUnconditionalProcessing::OnInputUpdate(const double* value,
                                                                        int port)
{
    // Runs before the base shifts previous and current, so the callback still finds the pair
    // stored at the last update. Its result is dropped; the caller gets only the triggered
    // reaction's.
    RunExtraCallback();
    return ReactiveInportPolicy::OnInputUpdate(value, port);
}

EventResult ReactiveInputPortWithUnconditionalProcessing::RunExtraCallback()
{
    return RunSignalEventAtOnce(extraCallback_, 0.0, 0, this);
}

GatewayInportPolicy::GatewayInportPolicy(HXExecBlock* owner, int logicalPort,
                                         EventCallback* callback)
    : ReactiveInportPolicy(owner, logicalPort, MakeSignalTrigger(kUpdateSampleTimeHit, 0),
                           kExecuteDirect, 0, callback, kEnvHostSimulation)
{
}
