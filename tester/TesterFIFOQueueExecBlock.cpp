/*
 * Stores arriving events and sends them on in order of arrival, either when a scheduled head
 * change finds the output free or when downstream pulls. Receive fills the store; OfferHead and
 * OnEntityRequest both empty it through Depart, which also schedules the upstream pull and the
 * next head change. HasRoom is the one capacity test, shared by arrivals and pulls. CreatePolicies
 * has to run before any event arrives, because it makes the store that HasRoom reads.
 */
#include "tester/TesterFIFOQueueExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param {
    kCapacity = 0,
    kStatNumberDeparted = 2,
    kStatNumberInBlock = 3,
    kStatNumberTimedout = 4,
};
}  // namespace

TesterFIFOQueueExecBlock::TesterFIFOQueueExecBlock(HXExecContext* context,
                                                   boost::shared_ptr<HXBlockParams> params,
                                                   KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    pull_.Init(this, &TesterFIFOQueueExecBlock::PullFromUpstream, "EntityRequest");
    headChange_.Set(this, &TesterFIFOQueueExecBlock::OfferHead, "HeadOfQueueChange");
    AddEntityInport(in_, 0, &TesterFIFOQueueExecBlock::IsBlocked,
                    &TesterFIFOQueueExecBlock::Receive, "IN");
    AddEntityOutport(out_, 0, {}, &TesterFIFOQueueExecBlock::OnEntityRequest,
                     &TesterFIFOQueueExecBlock::PeekPending, "OUT");
}

void TesterFIFOQueueExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void TesterFIFOQueueExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
    numberInQueue_.Create(*this, 1, new Counter, params.GetInt(kStatNumberInBlock));
    timedOut_.Create(*this, 2, new Counter, params.GetInt(kStatNumberTimedout));
    capacity_ = params.GetDouble(kCapacity);
    store_ = MakeOwningEventStore(capacity_);
}

bool TesterFIFOQueueExecBlock::HasRoom() const
{
    // With capacity 2 and one event stored, 2 > 1 leaves room; with two stored, 2 > 2 is false and
    // the queue is full. An infinite capacity is above every count.
    return capacity_ > static_cast<double>(store_->GetCount());
}

bool TesterFIFOQueueExecBlock::IsBlocked(DesEvent*&, int) { return !HasRoom(); }

// A delivery into a full queue is refused, not dropped: the sender keeps its event.
bool TesterFIFOQueueExecBlock::Receive(DesEvent*& event, int)
{
    if (!HasRoom())
        return true;
    const DesEvent* head = store_->Front();
    store_->Push(event);
    // A null pointer tells the sender that the queue has taken the event.
    event = nullptr;
    numberInQueue_.Increment();
    // The front differs only if the store was empty before the push. Later arrivals need no head
    // change of their own, since each departure schedules the next one.
    if (store_->Front() != head)
        ScheduleHeadChange();
    return !HasRoom();
}

void TesterFIFOQueueExecBlock::OnEntityRequest(DesEvent*&, int port)
{
    DesEvent* head = store_->Front();
    // Downstream is asking for the entity itself, so unlike OfferHead this path does not ask
    // IsBlocked first.
    if (head != nullptr && port == 0)
        Depart(head, PublishOrder::kDepartedFirst);
}

PeekResult TesterFIFOQueueExecBlock::PeekPending(int& mode, int port)
{
    if (port != 0 || mode != kPeekFirst || store_->GetCount() == 0)
        return PeekResult::Empty();
    return {store_->Front(), false};
}

// A head that downstream refused is not offered again: it waits for a pull, as a blocked one.
EventResult TesterFIFOQueueExecBlock::OfferHead(DesEvent* event)
{
    delete event;
    DesEvent* head = store_->Front();
    // Depart schedules a head change before it delivers, so a refusal leaves one under way. The
    // flag lets that one pass without a second offer and is then cleared for the next.
    if (headRefused_)
        headRefused_ = false;
    else if (head != nullptr && !out_.IsBlocked(head))
        Depart(head, PublishOrder::kInQueueFirst);
    return EventResult::Empty();
}

EventResult TesterFIFOQueueExecBlock::PullFromUpstream(DesEvent* event)
{
    delete event;
    // Room is tested again because the departure that scheduled this pull may have been refused,
    // or another arrival may have filled the place.
    if (HasRoom())
        pull_.RequestFrom(in_);
    return EventResult::Empty();
}

// The pull is created before the head change, so at the same time and priority it runs first.
// A delivery that downstream refuses puts the head back.
void TesterFIFOQueueExecBlock::Depart(DesEvent*& head, PublishOrder order)
{
    // This test must come before the pop: afterwards a full queue would already show room and
    // upstream would not be pulled.
    if (!HasRoom())
        pull_.Schedule(*this);
    ScheduleHeadChange();
    // The event leaves the store before delivery, so whatever Deliver sets off sees the next event
    // at the front and not the one on its way out.
    store_->PopFront();
    numberInQueue_.Change().Decrement();
    out_.Deliver(head);
    if (head != nullptr) {
        // The increment cancels the decrement above and neither is published on this path, so a
        // refusal leaves "#n" as it was.
        store_->Insert(0, head);
        numberInQueue_.Change().Increment();
        headRefused_ = true;
        return;
    }
    departed_.Change().Increment();
    if (order == PublishOrder::kDepartedFirst) {
        departed_.Publish();
        numberInQueue_.Publish();
    } else {
        numberInQueue_.Publish();
        departed_.Publish();
    }
}

void TesterFIFOQueueExecBlock::ScheduleHeadChange()
{
    ScheduleEventNow(UpstreamPull::kPriority, &headChange_, nullptr);
}
