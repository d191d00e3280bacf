/*
 * Holds up to a set number of entities, each with its own scheduled completion event. Receive
 * starts a service and lists it in inService_; CompleteService then sends the entity on or moves
 * it to pending_, where it waits until OnEntityRequest releases it. Both ways out go through
 * Depart. The two queues together count against the number of servers, so a finished entity that
 * cannot leave still occupies its server.
 */
#include "tester/TesterNServerExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/InputFromPort.h"
#include "framework/HXBlockParams.h"

#include <limits>

namespace {
enum Param {
    kNumberOfServers = 0,
    kEventPriority = 1,
    kStatNumberDeparted = 3,
    kStatNumberInBlock = 4,
    kStatNumberPending = 5,
    kStatNumberTimedout = 6,
};
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
}  // namespace

TesterNServerExecBlock::TesterNServerExecBlock(HXExecContext* context,
                                               boost::shared_ptr<HXBlockParams> params,
                                               KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    completion_.Set(this, &TesterNServerExecBlock::CompleteService, "ServiceCompletion");
    // The pull and the service completion carry the same event name, so the name alone does not
    // tell them apart; their callbacks do.
    pull_.Init(this, &TesterNServerExecBlock::PullFromUpstream, "ServiceCompletion");
    AddEntityInport(in_, 0, &TesterNServerExecBlock::IsBlocked, &TesterNServerExecBlock::Receive,
                    "IN");
    AddEntityOutport(out_, 0, {}, &TesterNServerExecBlock::OnEntityRequest,
                     &TesterNServerExecBlock::PeekPending, "OUT");
}

void TesterNServerExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void TesterNServerExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    serviceTime_ = GetExecContext()->CreateRequestInport(this, 0);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
    numberInBlock_.Create(*this, 1, new Counter, params.GetInt(kStatNumberInBlock));
    // A State and not a Counter, because PublishPending sets it from the size of the store instead
    // of stepping it.
    numberPending_.Create(*this, 2, new State, params.GetInt(kStatNumberPending));
    timedOut_.Create(*this, 3, new Counter, params.GetInt(kStatNumberTimedout));
    servers_ = params.GetDouble(kNumberOfServers);
    priority_ = ToInt32(params.GetDouble(kEventPriority));
    // Neither queue has a limit of its own, since HasRoom applies one limit to both. The pending
    // store owns its events, while inService_ keeps track of completions still to come.
    pending_ = MakeOwningEventStore(kUnbounded);
    inService_.reset(new EventQueue(kUnbounded));
}

bool TesterNServerExecBlock::HasRoom() const
{
    // With 5 servers, 2 in service and 2 pending give 5 > 4, so one more fits; at 3 and 2 the test
    // 5 > 5 fails and the input is blocked.
    const auto inBlock = static_cast<std::int32_t>(GetNumberInService() + GetNumberPending());
    return servers_ > static_cast<double>(inBlock);
}

// Call this before an entity is taken out of either queue. After the removal a full block would
// show room and no pull would be scheduled.
void TesterNServerExecBlock::PullIfFull()
{
    if (!HasRoom())
        pull_.Schedule(*this);
}

bool TesterNServerExecBlock::IsBlocked(DesEvent*&, int) { return !HasRoom(); }

// Upstream blocks ask IsBlocked first, so there is no room test here.
bool TesterNServerExecBlock::Receive(DesEvent*& event, int)
{
    // The service time is read once, on arrival, so a later change of the signal does not affect
    // an entity already being served.
    const double serviceTime = serviceTime_->GetValue(true);
    inService_->Push(StartService(*this, event, serviceTime, priority_, &completion_));
    numberInBlock_.Increment();
    return false;
}

void TesterNServerExecBlock::OnEntityRequest(DesEvent*&, int)
{
    DesEvent* first = pending_->Front();
    if (first == nullptr)
        return;
    PullIfFull();
    pending_->PopFront();
    if (!Depart(first)) {
        // The refused entity returns to the front and keeps its turn. The pending count is
        // unchanged, so nothing is published.
        pending_->Insert(0, first);
        return;
    }
    pending_->RefreshCache();
    PublishPending();
}

PeekResult TesterNServerExecBlock::PeekPending(int& mode, int)
{
    return PeekStore(*pending_, mode);
}

EventResult TesterNServerExecBlock::CompleteService(DesEvent* event)
{
    PullIfFull();
    // The completion event must leave the list before it is handed on, or inService_ would keep a
    // pointer to an event that downstream may own.
    inService_->Remove(event);
    HeldEvent held(event);  // asking downstream may raise
    const bool blocked = out_.IsBlocked(event);
    DesEvent*& leaving = held.HandOn();
    // When the port is blocked, Depart is not called at all. An entity that stays moves from
    // service to pending, which raises "#pe" and leaves "#n" unchanged.
    if (blocked || !Depart(leaving)) {
        pending_->Push(leaving);
        PublishPending();
    }
    return EventResult::Empty();
}

EventResult TesterNServerExecBlock::PullFromUpstream(DesEvent* event)
{
    delete event;
    // The entity whose completion scheduled this pull may have become pending, in which case the
    // block is still full and upstream is not asked.
    if (HasRoom())
        pull_.RequestFrom(in_);
    return EventResult::Empty();
}

bool TesterNServerExecBlock::Depart(DesEvent*& event)
{
    out_.Deliver(event);
    if (event != nullptr)
        return false;
    departed_.Increment();
    // "#n" covers entities in service and pending alike, so it falls only here, where one has
    // really left.
    numberInBlock_.Decrement();
    return true;
}

void TesterNServerExecBlock::PublishPending()
{
    numberPending_.SetState(static_cast<double>(pending_->GetCount()));
}
