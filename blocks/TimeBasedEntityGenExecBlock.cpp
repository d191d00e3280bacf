/*
 * Keeps the generator going as a chain of events: a departure schedules the next generation, so a
 * held entity stops the chain until OnEntityRequest lets it go. The entity travels inside its
 * event, which passes between the calendar, the guard in GenerateEntity, the pending store and
 * downstream. CreatePolicies has to run before Start, because it creates the time source, the
 * store and the priority that scheduling and pulls use. Generations are scheduled through
 * ScheduleGenerationAfter, which watches that the clock can move; when it or Draw returns false,
 * nothing is scheduled and the chain ends.
 */
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include "blocks/EntityBlockSupport.h"
#include "blocks/TimeBasedEntityGenBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/InputFromPort.h"
#include "core/InputFromValue.h"
#include "framework/HXBlockParams.h"

#include <charconv>
#include <string>

namespace {
using enum TimeBasedEntityGenBlock::Param;
constexpr auto kPriority = TimeBasedEntityGenBlock::kPriorityEntityGeneration;
constexpr auto kGenerateAtStart = TimeBasedEntityGenBlock::kGenerateEntityAtSimulationStart;
// The values of the host block's Distribution popup; kConstant is handled by the default branch in
// CreatePolicies.
enum Distribution { kConstant = 0, kUniform = 1, kExponential = 2 };
enum Restart { kImmediateRestart = 0, kDelayedRestart = 1 };
enum Output { kDeparted = 0, kPendingPresent = 1, kAverageInterval = 2 };

// A first generation at time 0 that draws 0 would put the second entity at the same instant.
constexpr double kTinyFirstInterval = 1e-11;
// Generations at one instant, one after another, beyond which the generator is taken to go on
// for ever; far beyond what a model makes on purpose.
constexpr std::uint64_t kMaxGenerationsAtOneInstant = 100000;

// Gives the shortest text that reads back as the same double, whatever the locale: 1e-11 becomes
// "1e-11". to_chars writes no terminator, so the string is built from the end pointer it returns.
std::string NumberText(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
}  // namespace

TimeBasedEntityGenExecBlock::TimeBasedEntityGenExecBlock(HXExecContext* context,
                                                         boost::shared_ptr<HXBlockParams> params,
                                                         KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    // Both callbacks run GenerateEntity, which recognises a delayed restart by comparing the event
    // with restartEvent_.
    generation_.Set(this, &TimeBasedEntityGenExecBlock::GenerateEntity, "EntityGeneration");
    restart_.Set(this, &TimeBasedEntityGenExecBlock::GenerateEntity, "DelayedRestart");
    AddEntityOutport(out_, 0, {},
                     &TimeBasedEntityGenExecBlock::OnEntityRequest,
                     &TimeBasedEntityGenExecBlock::PeekPending, "entOut");
    SetStartFlag(true);
}

// The subgraph deletes its pending events before its blocks, a pending restart among them.
TimeBasedEntityGenExecBlock::~TimeBasedEntityGenExecBlock()
{
    // The store owns its events and would delete this one a second time. pending_ is still null if
    // CreatePolicies never ran.
    if (pending_ && restartEvent_ != nullptr)
        pending_->Remove(restartEvent_);
}

void TimeBasedEntityGenExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityOutport(out_, 0);
}

void TimeBasedEntityGenExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    const HXBlockParams& params = *GetParams();
    // Whichever source is chosen, Draw reads it through the same GetValue call, so the rest of the
    // class need not know where the times come from.
    if (params.GetInt(kGenerateEntitiesUpon) != 0) {
        intergeneration_ = context.CreateRequestInport(this, 0);
    } else {
        const int seed = ToInt32(params.GetDouble(kInitialSeed));
        switch (params.GetInt(kDistribution)) {
        case kUniform:
            intergeneration_ = context.CreateUniformRNGInput(this, seed, params.GetDouble(kMinimum),
                                                             params.GetDouble(kMaximum));
            break;
        case kExponential:
            intergeneration_ = context.CreateExponentialRNGInput(this, seed, params.GetDouble(kMean));
            break;
        default:
            intergeneration_ = context.CreateInputFromDialog(this, GetParams().get(), kPeriod);
            break;
        }
    }
    departed_.Create(*this, kDeparted, new Counter, params.GetInt(kStatNumberDeparted));
    pendingPresent_.Create(*this, kPendingPresent, new BinaryState,
                           params.GetInt(kStatPendingEntity));
    averageInterval_.Create(*this, kAverageInterval, new Average(-1.0),
                            params.GetInt(kStatAverageIntergenerationTime));
    priority_ = ToInt32(params.GetDouble(kPriority));
    // IsHoldingEntity dereferences the store without a test, so it must exist before the first
    // pull or peek.
    pending_ = MakeOwningEventStore(1.0);
    // Chosen once here; GenerateEntity uses it both for a port found blocked and for a delivery
    // that is refused.
    blockedResponse_ = params.GetInt(kResponseWhenBlocked) != 0
                           ? &TimeBasedEntityGenExecBlock::RejectBlockedEntity
                           : &TimeBasedEntityGenExecBlock::HoldPendingEntity;
}

void TimeBasedEntityGenExecBlock::Start()
{
    // With generation at start no time is drawn and the first interval stays 0. For a period of 1
    // that gives generations at 0, 1, 2 and so on; without it they begin at 1.
    double first = 0.0;
    if (!GetParams()->GetBool(kGenerateAtStart) && !Draw(first))
        return;
    lastIntergeneration_ = first;
    if (!ScheduleGenerationAfter(first, &generation_, nullptr))
        return;
    lastDeparture_ = Now();
}

EventResult TimeBasedEntityGenExecBlock::GenerateEntity(DesEvent* event)
{
    if (event == restartEvent_)
        restartEvent_ = nullptr;  // it has left the calendar
    pending_->Remove(event);  // a delayed restart's event is stored too
    HeldEvent held(event);    // making the entity and asking downstream may raise
    // A delayed restart already carries the held entity; an ordinary generation arrives without
    // one.
    if (event->GetEntity() == nullptr)
        event->SetEntity(NewBlankEntity());
    const bool blocked = out_.IsBlocked(event);
    // The responses delete the event or put it in the owning store, so the guard has to hand it on
    // before either runs. It is a reference because Deliver clears the pointer when the event is
    // taken.
    DesEvent*& leaving = held.HandOn();
    if (blocked) {
        (this->*blockedResponse_)(leaving);
        return EventResult::Empty();
    }
    out_.Deliver(leaving);
    if (leaving != nullptr) {
        // Refused after all: as when blocked.
        (this->*blockedResponse_)(leaving);
        return EventResult::Empty();
    }
    departed_.Increment();
    // Sampled before ScheduleNextAfterDeparture moves lastDeparture_ to now, or the interval would
    // come out as 0. Departures at 3 and 5 give a sample of 2.
    averageInterval_.AddSample(Now() - lastDeparture_);
    // After a delayed restart "pe" is still 1 although the store was emptied above; it falls only
    // now that the entity has left.
    if (pendingPresent_.GetValue() != 0.0)
        pendingPresent_.SetBinaryState(IsHoldingEntity());
    ScheduleNextAfterDeparture(true);
    return EventResult::Empty();
}

// The store is empty here: a delayed restart's event left it when it ran.
void TimeBasedEntityGenExecBlock::HoldPendingEntity(DesEvent* event)
{
    // Nothing further is scheduled here, so generation rests until a pull. The push comes first
    // because the new state is read from the store.
    pending_->Push(event);
    pendingPresent_.SetBinaryState(IsHoldingEntity());
}

void TimeBasedEntityGenExecBlock::RejectBlockedEntity(DesEvent* event)
{
    // Deleted before the report, which may raise and not come back.
    delete event;
    GetExecContext()->ReportRuntimeError(this, "Halvex:DES_MASK_Numeric",
                                         "OUT port blocking not allowed");
}

// A pull while a delayed restart is pending leaves it alone: its event, still in the
// calendar, carries the entity out when it runs.
void TimeBasedEntityGenExecBlock::OnEntityRequest(DesEvent*&, int)
{
    const int restart = GetParams()->GetInt(kResponseWhenUnblocked);
    if (!IsHoldingEntity() || restartEvent_ != nullptr ||
        (restart != kImmediateRestart && restart != kDelayedRestart))
        return;
    // Taken out before delivery, so a further pull during it finds the store empty and returns at
    // once.
    DesEvent* held = pending_->PopFront();
    if (restart == kImmediateRestart) {
        out_.Deliver(held);
        if (held != nullptr) {
            pending_->Push(held);  // refused: still held
            return;
        }
        departed_.Increment();
        pendingPresent_.SetBinaryState(IsHoldingEntity());
        averageInterval_.AddSample(Now() - lastDeparture_);
        // Passing false keeps a drawn 0 as it is, even at time 0.
        ScheduleNextAfterDeparture(false);
        return;
    }
    // The entity moves to a new event, so the old one must give it up before being deleted.
    DesEntity* entity = held->GetEntity();
    held->SetEntity(nullptr);
    delete held;
    DesEvent* scheduled = nullptr;
    // Waits the last interval again: with an interval of 2, a pull at time 10 sends the entity out
    // at 12. An entity generated at the start has an interval of 0 and is scheduled for the
    // current time. On failure the entity has already been released.
    if (!ScheduleGenerationAfter(lastIntergeneration_, &restart_, entity, &scheduled))
        return;
    restartEvent_ = scheduled;
    // Kept in the store as well as the calendar, so the block still counts as holding and
    // PeekPending still finds the entity during the delay.
    pending_->Push(restartEvent_);
}

PeekResult TimeBasedEntityGenExecBlock::PeekPending(int& mode, int)
{
    // At most one entity is held, so only a peek at the first can find anything.
    if (mode != kPeekFirst || !IsHoldingEntity())
        return PeekResult::Empty();
    return {pending_->Front(), false};
}

void TimeBasedEntityGenExecBlock::ScheduleNextAfterDeparture(bool zeroAtStartIsTiny)
{
    double next = 0.0;
    if (!Draw(next))
        return;
    if (zeroAtStartIsTiny && next == 0.0 && Now() == 0.0)
        next = kTinyFirstInterval;
    // Remembered after the adjustment above, because a delayed restart waits this same interval.
    lastIntergeneration_ = next;
    if (!ScheduleGenerationAfter(next, &generation_, nullptr))
        return;
    lastDeparture_ = Now();
}

bool TimeBasedEntityGenExecBlock::ScheduleGenerationAfter(double interval, EventCallback* callback,
                                                          DesEntity* entity, DesEvent** scheduled)
{
    const double now = Now();
    const double at = now + interval;
    // A double can swallow a small step: at time 1e16 an interval of 0.5 gives 1e16 again. An
    // interval of exactly 0 is let through here and limited by the count below.
    if (interval > 0.0 && at == now)
        return RefuseGeneration(
            entity, "Halvex:IntergenerationTimeTooSmall",
            "The intergeneration time " + NumberText(interval) + " does not advance the clock from time " +
                NumberText(now) + ": the next entity would be generated at the same instant.");
    // Counts consecutive schedulings for the same time: 5, 5, 5 counts 1, 2, 3, and a following 6
    // starts again at 1. Delayed restarts are counted too.
    atInstant_ = at == instant_ ? atInstant_ + 1 : 1;
    instant_ = at;
    if (atInstant_ > kMaxGenerationsAtOneInstant)
        return RefuseGeneration(
            entity, "Halvex:GenerationWithoutEnd",
            "More than " + std::to_string(kMaxGenerationsAtOneInstant) +
                " entities were generated one after another at time " + NumberText(at) +
                " with an intergeneration time of 0: the clock would never move on.");
    DesEvent* event = ScheduleEventAt(at, priority_, callback, entity);
    if (scheduled != nullptr)
        *scheduled = event;
    return true;
}

// The report raises in host simulation, so the entity is released before it.
bool TimeBasedEntityGenExecBlock::RefuseGeneration(DesEntity* entity, const char* identifier,
                                                   const std::string& message)
{
    // Only a delayed restart passes an entity; for ordinary generations it is null.
    if (entity != nullptr)
        entity->Release();
    GetExecContext()->ReportRuntimeError(this, identifier, message);
    return false;
}

bool TimeBasedEntityGenExecBlock::Draw(double& time)
{
    time = intergeneration_->GetValue(true);
    // Zero is accepted. A negative time can come from port t or from a uniform range that starts
    // below 0; the callers return before using it.
    if (!(time < 0.0))
        return true;
    GetExecContext()->ReportRuntimeError(this, "Halvex:InvalidIntergenerationTime",
                                         "Intergeneration time cannot be negative");
    return false;
}

double TimeBasedEntityGenExecBlock::Now() const { return GetSubgraph()->GetCurrentTime(); }
