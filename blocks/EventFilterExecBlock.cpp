/*
 * Separates storing a value from announcing it. The reactive input gets two callbacks: pass_ leads
 * to PassValue, which stores the current input value, and publish_ leads to PublishOutput, which
 * announces what was stored last. CreatePolicies builds the input, its registrations and the
 * output that both callbacks rely on.
 */
#include "blocks/EventFilterExecBlock.h"

#include "blocks/EventFilterBlock.h"
#include "blocks/SignalEventInput.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/OutputControlPolicy.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"
#include "core/StatisticMode.h"
#include "framework/HXBlockParams.h"

namespace {
using enum EventFilterBlock::Param;
}  // namespace

EventFilterExecBlock::EventFilterExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    publish_.Set(this, &EventFilterExecBlock::PublishOutput, "SignalExecutionGroup");
    pass_.Set(this, &EventFilterExecBlock::PassValue, "");
}

void EventFilterExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    // These settings stand when EnableEvents is off: under kUpdateDisabled no update counts as an
    // event, yet values still reach the output through pass_.
    SignalEventSettings settings{kUpdateDisabled, kEdgeEither, kExecuteDirect, 0};
    if (params.GetBool(kEnableEvents))
        settings = ReadSignalEventSettings(params, SignalEventParamsFrom(kTypeOfEvent),
                                           kExecuteDirect);
    // The context's reactive inputs have no unconditional callback: this one is filed here
    // as the context files those.
    HXExecSubgraph& subgraph = GetSubgraphOrRaise("creates a policy");
    HXExecContext& context = *GetExecContext();
    input_.reset(new ReactiveInputPortWithUnconditionalProcessing(
        this, 0, settings.updateType, settings.edge, settings.executionType, settings.priority,
        &publish_, &pass_, context.GetExecEnvironment()));
    // The registrations take plain pointers while input_ holds the ownership, so input_ must not
    // be reset as long as they are in use.
    AddInputPolicy(input_.get());
    AddReactivePort(input_.get());
    subgraph.AddToMuteList(input_.get());
    output_ = context.CreateStatisticOutport(this, 0, boost::shared_ptr<ControlAlgorithm>(new State),
                                             kStatisticOn);
    // Has to follow the creation of output_, which owns the port. The result may be null, which
    // PassValue tests for.
    outport_ = GetSignalOutport(GetGraphicalOutportIndex(0));
}

EventResult EventFilterExecBlock::PassValue(DesEvent* event)
{
    delete event;
    const double value = input_->GetValue(true);
    // The buffer makes the value readable downstream at once, and the state keeps it for
    // PublishOutput. If 3 and 4 arrive without being events and 5 is one, three values are stored
    // but only one publication follows.
    if (outport_ != nullptr)
        outport_->SetBufferValue(value);
    output_->SetState(value);
    return EventResult::Empty();
}

EventResult EventFilterExecBlock::PublishOutput(DesEvent* event)
{
    delete event;
    // Publishes the latest stored state, which can be newer than the value that triggered a
    // scheduled publication.
    output_->Publish();
    return EventResult::Empty();
}
