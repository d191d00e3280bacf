/*
 * Makes one blank entity for a triggering event at signal input 0 and pushes it out within that
 * same event. CreatePolicies ties the input to generation_, whose callback GenerateEntity does the
 * whole job: attach an entity, ask downstream, deliver, count. Nothing is kept between events, so
 * an entity that cannot leave is deleted and a run-time error is reported.
 */
#include "tester/TesterEventBasedEntityGenExecBlock.h"

#include "blocks/SignalEventInput.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "framework/HXBlockParams.h"

namespace {
// The signal event settings are read from parameter 0 onwards and the statistic switch is
// parameter 4, so both must follow the order of the block's parameter list.
constexpr SignalEventParams kSignalEvent = SignalEventParamsFrom(0);
constexpr int kStatNumberDeparted = 4;
}  // namespace

TesterEventBasedEntityGenExecBlock::TesterEventBasedEntityGenExecBlock(
    HXExecContext* context, boost::shared_ptr<HXBlockParams> params, KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    generation_.Set(this, &TesterEventBasedEntityGenExecBlock::GenerateEntity, "EntityGeneration");
    AddEntityOutport(out_, 0, {}, {}, &TesterEventBasedEntityGenExecBlock::PeekPending, "entOut");
}

void TesterEventBasedEntityGenExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityOutport(out_, 0);
}

void TesterEventBasedEntityGenExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    trigger_ = CreateSignalEventInput(
        *this, 0, ReadSignalEventSettings(params, kSignalEvent, kExecuteAtPriorityMinus2),
        &generation_);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

EventResult TesterEventBasedEntityGenExecBlock::GenerateEntity(DesEvent* event)
{
    HeldEvent held(event);  // making the entity and asking downstream may raise
    event->SetEntity(NewBlankEntity());
    const bool blocked = out_.IsBlocked(event);
    DesEvent*& leaving = held.HandOn();
    if (!blocked) {
        // Deliver clears the pointer when downstream takes the event. A pointer that is still set
        // means a refusal, which falls through to the same delete and error as a blocked port.
        out_.Deliver(leaving);
        if (leaving == nullptr) {
            departed_.Increment();
            return EventResult::Empty();
        }
    }
    delete leaving;
    GetExecContext()->ReportRuntimeError(this, "HalvexDDv2:BlockError",
                                         "OUT port blocking not allowed");
    return EventResult::Empty();
}

PeekResult TesterEventBasedEntityGenExecBlock::PeekPending(int&, int)
{
    return PeekResult::Empty();
}
