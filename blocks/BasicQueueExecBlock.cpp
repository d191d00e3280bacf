/*
 * Holds arriving entities until downstream asks for them. An arrival is first announced through
 * IsBlocked, then taken by the concrete queue's Receive, which can use PassThrough or Store; a
 * request from downstream runs OnEntityRequest, which removes the head and, if the queue was full,
 * schedules a pull upstream. The paths share the store and the last downstream answer, and
 * CreatePolicies has to create the store before any of them runs.
 */
#include "blocks/BasicQueueExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecSubgraph.h"
#include "framework/HXBlockParams.h"

namespace {
constexpr int kCapacity = 0;
constexpr int kFirstStatistic = 2;
enum Output { kDeparted, kNumberInQueue, kAverageWait, kQueueLength, kTimedOut };
}  // namespace

BasicQueueExecBlock::BasicQueueExecBlock(HXExecContext* context,
                                         boost::shared_ptr<HXBlockParams> params,
                                         KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    pull_.Init(this, &BasicQueueExecBlock::PullFromUpstream, "EntityRequest");
    AddEntityOutport(out_, 0, {},
                     &BasicQueueExecBlock::OnEntityRequest, &BasicQueueExecBlock::PeekPending,
                     "OUT");
    AddEntityInport(in_, 0, &BasicQueueExecBlock::IsBlocked, &BasicQueueExecBlock::Receive, "IN");
}

void BasicQueueExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void BasicQueueExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    // Statistic switches follow the outputs in order: kQueueLength is output 3, so its mode is
    // parameter 5.
    const auto mode = [&params](Output output) { return params.GetInt(kFirstStatistic + output); };
    departed_.Create(*this, kDeparted, new Counter, mode(kDeparted));
    numberInQueue_.Create(*this, kNumberInQueue, new Counter, mode(kNumberInQueue));
    averageWait_.Create(*this, kAverageWait, new Average(0.0), mode(kAverageWait));
    queueLength_.Create(*this, kQueueLength, new TimeAverage, mode(kQueueLength));
    timedOut_.Create(*this, kTimedOut, new Counter, mode(kTimedOut));
    capacity_ = params.GetDouble(kCapacity);
    store_ = MakeOwningEventStore(capacity_);
}

bool BasicQueueExecBlock::HasRoom() const
{
    // With a capacity of 25, 24 stored events leave room and 25 do not; an infinite capacity
    // leaves room at any count.
    return NumberStored() < capacity_;
}

double BasicQueueExecBlock::Now() const { return GetSubgraph()->GetCurrentTime(); }

// Only an empty queue passes arrivals on, so only then does downstream's answer matter. The
// flags keep a question that comes back through downstream from asking again.
bool BasicQueueExecBlock::IsBlocked(DesEvent*& event, int)
{
    if (IsStoreEmpty() && !asking_ && !passing_) {
        asking_ = true;
        downstreamBlocked_ = out_.IsBlocked(event);
        asking_ = false;
    }
    return !HasRoom();
}

bool BasicQueueExecBlock::PassThrough(DesEvent*& event)
{
    StartArrivalTimer(*this, *event);
    // Assumed blocked until the delivery succeeds, so a refusal leaves IsDownstreamBlocked true.
    downstreamBlocked_ = true;
    passing_ = true;
    const bool blocked = out_.Deliver(event);
    passing_ = false;
    // A delivery that succeeds nulls the event; one still set was refused, and no statistic has
    // been touched yet.
    if (event != nullptr)
        return false;
    downstreamBlocked_ = blocked;
    averageWait_.AddSample(0.0);
    queueLength_.UpdateTimeAverage(Now(), 0.0);
    numberInQueue_.Publish();
    departed_.Increment();
    return true;
}

// A delivery into a full store is refused, not dropped: the sender keeps its event.
bool BasicQueueExecBlock::Store(DesEvent*& event)
{
    if (!HasRoom())
        return false;
    // Takes the count from before the push: the arrival that makes the length 3 passes 2 here.
    queueLength_.Change().UpdateTimeAverage(Now(), NumberStored());
    StartArrivalTimer(*this, *event);
    store_->Push(event);
    event = nullptr;
    numberInQueue_.Change().Increment();
    queueLength_.Publish();
    numberInQueue_.Publish();
    return true;
}

void BasicQueueExecBlock::OnEntityRequest(DesEvent*&, int port)
{
    if (IsStoreEmpty() || port != 0)
        return;
    DesEvent* head = GetHeadEvent();
    queueLength_.Change().UpdateTimeAverage(Now(), NumberStored());
    // Fullness has to be tested before the removal below, which makes room. The pull stays
    // scheduled even if the delivery is refused, so PullFromUpstream tests for room again.
    if (!HasRoom() && !pull_.IsPulling())
        pull_.Schedule(*this);
    // The position is noted while the event is still stored, since a refused head has to go back
    // there to keep the queue's order.
    const EventQueue::Position place = store_->Find(head);
    store_->Remove(head);
    // Read before the delivery, because head is null once downstream has accepted it.
    const double wait = TakeTimeInBlock(*head);
    numberInQueue_.Change().Decrement();
    out_.Deliver(head);
    if (head != nullptr) {
        // Refused: back at its place, as if it had never left.
        ResumeTimeInBlock(*head);
        store_->Insert(place, head);
        numberInQueue_.Change().Increment();
        return;
    }
    averageWait_.AddSample(wait);
    queueLength_.Publish();
    numberInQueue_.Publish();
    departed_.Increment();
}

PeekResult BasicQueueExecBlock::PeekPending(int& mode, int port)
{
    if (port != 0 || mode != kPeekFirst || IsStoreEmpty())
        return PeekResult::Empty();
    return {GetHeadEvent(), false};
}

EventResult BasicQueueExecBlock::PullFromUpstream(DesEvent* event)
{
    delete event;
    // The store may be full again by now, after a refused delivery or a new arrival; then nothing
    // is requested.
    if (HasRoom())
        pull_.RequestFrom(in_);
    return EventResult::Empty();
}
