/*
 * Turns a trigger on input 0 into a departing entity. An entity leaves either straight from
 * GenerateEntity or later from OnEntityRequest, and both go through Depart, which keeps the
 * departure statistics. The two share pending_: GenerateEntity fills it when the entity cannot
 * leave, and OnEntityRequest empties it. It never holds more than one event, because
 * GenerateEntity gives up while it is occupied.
 */
#include "blocks/EventBasedEntityGenExecBlock.h"

#include "blocks/EntityBlockSupport.h"
#include "blocks/EventBasedEntityGenBlock.h"
#include "blocks/SignalEventInput.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "framework/HXBlockParams.h"

#include <memory>

namespace {
using enum EventBasedEntityGenBlock::Param;
enum Output { kDeparted = 0, kPendingPresent = 1, kAverageInterval = 2 };
}  // namespace

EventBasedEntityGenExecBlock::EventBasedEntityGenExecBlock(
    HXExecContext* context, boost::shared_ptr<HXBlockParams> params, KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    generation_.Set(this, &EventBasedEntityGenExecBlock::GenerateEntity, "EntityGeneration");
    AddEntityOutport(out_, 0, {}, &EventBasedEntityGenExecBlock::OnEntityRequest,
                     &EventBasedEntityGenExecBlock::PeekPending, "entOut");
}

void EventBasedEntityGenExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityOutport(out_, 0);
}

void EventBasedEntityGenExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    CreateSignalEventInput(
        *this, 0,
        ReadSignalEventSettings(params, SignalEventParamsFrom(kGenerateEntitiesUpon),
                                kExecuteAtPriorityMinus2),
        &generation_);
    departed_.Create(*this, kDeparted, new Counter, params.GetInt(kStatNumberDeparted));
    pendingPresent_.Create(*this, kPendingPresent, new BinaryState,
                           params.GetInt(kStatPendingEntity));
    averageInterval_.Create(*this, kAverageInterval, new Average(-1.0),
                            params.GetInt(kStatAverageIntergenerationTime));
    // IsHoldingEntity dereferences this pointer, so it may be called only once CreatePolicies has
    // run.
    pending_ = MakeOwningEventStore(1.0);
    allowBlocking_ = params.GetBool(kAllowBlocking);
}

EventResult EventBasedEntityGenExecBlock::GenerateEntity(DesEvent* event)
{
    // Owned here until handed on: making the entity and asking downstream may raise.
    std::unique_ptr<DesEvent> generation(event);
    // Returning here drops the trigger: the unique_ptr deletes the event, no entity is made and no
    // statistic changes.
    if (IsHoldingEntity())
        return EventResult::Empty();
    generation->SetEntity(NewBlankEntity());
    // A plain pointer for the question only; generation remains the owner in case IsBlocked
    // raises.
    DesEvent* carrier = generation.get();
    if (!out_.IsBlocked(carrier)) {
        // Released before the delivery, because a receiver that accepts takes the event over and
        // the unique_ptr would delete it a second time.
        DesEvent* offered = generation.release();
        if (Depart(offered))
            return EventResult::Empty();
        generation.reset(offered);  // refused after all: held as when blocked
    }
    pending_->Push(generation.release());
    pendingPresent_.SetBinaryState(true);
    if (!allowBlocking_)
        GetExecContext()->ReportRuntimeError(this, "HalvexDDv2:BlockError",
                                             "OUT port blocking not allowed");
    return EventResult::Empty();
}

bool EventBasedEntityGenExecBlock::Depart(DesEvent*& event)
{
    out_.Deliver(event);
    // Deliver nulls the pointer when the event is taken, so a pointer still set means a refusal
    // and the statistics below are skipped.
    if (event != nullptr)
        return false;
    departed_.Increment();
    // A departure at 5 followed by one at 9 gives the sample 9 - 5 = 4. Updating lastDeparture_
    // before this line would turn every sample into 0.
    averageInterval_.AddSample(Now() - lastDeparture_);
    lastDeparture_ = Now();
    return true;
}

void EventBasedEntityGenExecBlock::OnEntityRequest(DesEvent*&, int)
{
    if (!IsHoldingEntity())
        return;
    // Taken out of the store first so that ownership can move downstream. After a refusal "pe"
    // needs no correction, since it is cleared only on success.
    DesEvent* held = pending_->PopFront();
    if (!Depart(held)) {
        pending_->Push(held);  // refused: still held
        return;
    }
    pendingPresent_.SetBinaryState(false);
}

PeekResult EventBasedEntityGenExecBlock::PeekPending(int& mode, int)
{
    if (mode != kPeekFirst || !IsHoldingEntity())
        return PeekResult::Empty();
    // Front leaves the event in the store, which still owns it, so whoever peeks must not delete
    // it.
    return {pending_->Front(), false};
}

double EventBasedEntityGenExecBlock::Now() const { return GetSubgraph()->GetCurrentTime(); }
