/*
 * Serves each arriving entity for a service time and then hands it downstream. Receive replaces
 * the arrival event by a completion event; CompleteService tries to deliver it and otherwise moves
 * it to the pending store, from which OnEntityRequest takes it when downstream asks. Both ways out
 * go through Depart, which alone counts departures. An event is in the in-service list or the
 * pending store, not in both, and CreatePolicies has to set up both before entities arrive.
 */
#include "blocks/BasicServerExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/InputFromPort.h"
#include "core/InputFromValue.h"
#include "framework/HXBlockParams.h"

#include <limits>

namespace {
// The values are output port numbers and also offsets from the first statistic switch, so their
// order is fixed on both sides.
enum Output { kDeparted, kNumberInBlock, kPendingPresent, kNumberPending, kAverageWait, kTimedOut };
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
}  // namespace

BasicServerExecBlock::BasicServerExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock, ParamLayout layout)
    : HXExecBlock(context, std::move(params), hostExecBlock), layout_(layout)
{
    completion_.Set(this, &BasicServerExecBlock::CompleteService, "ServiceCompletion");
    AddEntityInport(in_, 0, &BasicServerExecBlock::IsBlocked, &BasicServerExecBlock::Receive, "IN");
    AddEntityOutport(out_, 0, {},
                     &BasicServerExecBlock::OnEntityRequest, &BasicServerExecBlock::PeekPending,
                     "OUT");
}

void BasicServerExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void BasicServerExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    const HXBlockParams& params = *GetParams();
    if (params.GetInt(layout_.serviceTimeFrom) == 0)
        serviceTime_ = context.CreateInputFromDialog(this, GetParams().get(), layout_.serviceTime);
    else
        serviceTime_ = context.CreateRequestInport(this, 0);
    const auto mode = [&](Output output) { return params.GetInt(layout_.firstStatistic + output); };
    departed_.Create(*this, kDeparted, new Counter, mode(kDeparted));
    numberInBlock_.Create(*this, kNumberInBlock, new Counter, mode(kNumberInBlock));
    pendingPresent_.Create(*this, kPendingPresent, new BinaryState, mode(kPendingPresent));
    numberPending_.Create(*this, kNumberPending, new State, mode(kNumberPending));
    averageWait_.Create(*this, kAverageWait, new TimeAverage, mode(kAverageWait));
    timedOut_.Create(*this, kTimedOut, new Counter, mode(kTimedOut));
    priority_ = ToInt32(params.GetDouble(layout_.eventPriority));
    // Both stores are unlimited; how many entities the server holds is decided by the concrete
    // server's HasRoom.
    pending_ = MakeOwningEventStore(kUnbounded);
    inService_.reset(new EventQueue(kUnbounded));
}

double BasicServerExecBlock::Now() const { return GetSubgraph()->GetCurrentTime(); }

bool BasicServerExecBlock::IsBlocked(DesEvent*&, int) { return !HasRoom(); }

// Upstream blocks ask IsBlocked first, so there is no room test here.
bool BasicServerExecBlock::Receive(DesEvent*& event, int)
{
    DesEntity* entity = event->GetEntity();
    // Started while the arrival event still holds the entity; Depart later reads the time through
    // the completion event, which carries the same entity.
    StartArrivalTimer(*this, *event);
    // The entity outlives its arrival event, so it is detached before the delete.
    event->SetEntity(nullptr);
    delete event;
    event = nullptr;
    const double serviceTime = serviceTime_->GetValue(true);
    // An arrival at time 10 with a service time of 2.5 completes at 12.5.
    inService_->Push(ScheduleEventAt(Now() + serviceTime, priority_, &completion_, entity));
    numberInBlock_.Increment();
    return false;
}

EventResult BasicServerExecBlock::CompleteService(DesEvent* event)
{
    // Called before the removal, so a concrete server that is full still sees its full count here.
    OnLeaving();
    inService_->Remove(event);
    // Delivery is tried only if downstream does not report itself blocked. A refusal leaves the
    // event set, so both cases store it as pending.
    if (out_.IsBlocked(event) || !Depart(event, false)) {
        pending_->Push(event);
        PublishPending();
    }
    return EventResult::Empty();
}

void BasicServerExecBlock::OnEntityRequest(DesEvent*&, int)
{
    if (pending_->GetCount() == 0)
        return;
    DesEvent* event = ChoosePending();
    OnLeaving();
    // Noted before the removal, so that a refused event can return to the same place. The removal
    // itself precedes Depart, which publishes the pending count: with three pending, a departure
    // publishes 2.
    const EventQueue::Position place = pending_->Find(event);
    pending_->Remove(event);
    if (!Depart(event, true))
        pending_->Insert(place, event);  // refused: pending at its place again
}

// The more flag says whether two or more entities are pending, wherever the cursor is.
PeekResult BasicServerExecBlock::PeekPending(int& mode, int)
{
    if (pending_->GetCount() == 0)
        return PeekResult::Empty();
    const bool more = pending_->GetCount() > 1;
    switch (mode) {
    case kPeekFirst:
        // Starts again at the front, whereas kPeekNext moves on from the current cursor and
        // kPeekRewind resets it without returning an event.
        pending_->RefreshCache();
        return {pending_->GetPeekEvent(), more};
    case kPeekNext:
        pending_->StepPeekCursor();
        return {pending_->GetPeekEvent(), more};
    case kPeekRewind:
        pending_->RefreshCache();
        return PeekResult::Empty();
    default:
        return PeekResult::Empty();
    }
}

void BasicServerExecBlock::PublishPending()
{
    pendingPresent_.SetBinaryState(pending_->GetCount() > 0);
    numberPending_.SetState(static_cast<double>(pending_->GetCount()));
}

bool BasicServerExecBlock::Depart(DesEvent*& event, bool wasPending)
{
    const double wait = TakeTimeInBlock(*event);
    out_.Deliver(event);
    if (event != nullptr) {
        // Undoes the reading above, so the entity's time in the block goes on counting until a
        // delivery succeeds.
        ResumeTimeInBlock(*event);
        return false;
    }
    departed_.Increment();
    numberInBlock_.Decrement();
    // An entity leaving straight from service was not pending, so the pending outputs and the peek
    // cursor stay as they are.
    if (wasPending) {
        pending_->RefreshCache();
        PublishPending();
    }
    averageWait_.UpdateTimeAverage(Now(), wait);
    return true;
}
