#include "blocks/ReleaseGateExecBlock.h"

#include "blocks/EntityBlockSupport.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param {
    kOpenGateUpon = 0,
    kSignalEdgeType = 1,
    kSpecifyEventPriority = 2,
    kEventPriority = 3,
    kStatNumberDeparted = 4,
};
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
    const int execution =
        params.GetBool(kSpecifyEventPriority) ? kExecuteAtPriority : kExecuteAtPriorityMinus2;
    release_ = GetExecContext()->CreateReactiveInport(
        this, 0, params.GetInt(kOpenGateUpon), params.GetInt(kSignalEdgeType), execution,
        ToInt32(params.GetDouble(kEventPriority)), &releaseEvent_);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

EventResult ReleaseGateExecBlock::Release(DesEvent* event)
{
    delete event;
    releasing_ = true;
    PullFirstAccepted();
    releasing_ = false;
    return EventResult::Empty();
}
