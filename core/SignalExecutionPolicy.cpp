/*
 * Turns a signal update into a run of a block's callback. MakeSignalExecutionPolicy checks the
 * type code and picks one of two routes: ExecuteViaEvent schedules an event and then fills in its
 * value, while ExecuteViaDirectUpdate goes through RunSignalEventAtOnce, which builds an event and
 * executes it before returning. Direct runs can nest, so they share the counter nestedReactions,
 * which is tested before each run and raised for its duration.
 */
#include "core/SignalExecutionPolicy.h"

#include "core/ControlPolicy.h"
#include "core/DesEvent.h"
#include "core/EngineError.h"
#include "core/EventCallback.h"
#include "core/HXExecContext.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"

#include <string>

namespace {
constexpr std::int32_t kSignalReactionPriority = -2;  // before pulls (-1) and block events

// Reactions run at once nest inside the update that caused them, so a loop of signal lines
// back into a reactive input (a block's statistic into its own input, say) would recurse until
// the stack overflows. Far deeper than any chain a model makes on purpose, far below the stack.
constexpr int kMaxNestedReactions = 400;
int nestedReactions = 0;  // the library runs on the host's one thread

// Counts one running reaction for as long as it lives. The destructor also lowers the count when
// an exception leaves the callback, so a failed run does not use up depth for later ones.
class NestedReaction {
public:
    NestedReaction() { ++nestedReactions; }
    ~NestedReaction() { --nestedReactions; }
    // A copy would lower the count a second time for a single increment.
    NestedReaction(const NestedReaction&) = delete;
    NestedReaction& operator=(const NestedReaction&) = delete;
};

// False after reporting a reaction nested too deep to a context that carries on.
bool MayNestReaction(const EventCallback& callback)
{
    // The count covers reactions already running: at 399 one more may start, at 400 the next is
    // refused.
    if (nestedReactions < kMaxNestedReactions)
        return true;
    const std::string message =
        "More than " + std::to_string(kMaxNestedReactions) +
        " signal updates ran one inside another: a loop of signal lines leads back into an "
        "input that reacts at once, so the updates would never end.";
    HXExecBlock* block = callback.GetTarget();
    // Without a target block that has a context there is nowhere to report to, so the error is
    // raised instead.
    if (block == nullptr || block->GetExecContext() == nullptr)
        RaiseEngineError("Halvex:SignalUpdateLoop", message);
    block->GetExecContext()->ReportRuntimeError(block, "Halvex:SignalUpdateLoop", message);
    return false;
}
}  // namespace

ExecuteViaEvent::ExecuteViaEvent(HXExecBlock* owner, std::int32_t priority,
                                 EventCallback* callback, ControlPolicy* source)
    : SignalExecutionPolicy(source), owner_(owner), priority_(priority), callback_(callback)
{
}

EventResult ExecuteViaEvent::Execute(const double*)
{
    // The event is already scheduled when it comes back, so its value has to be set here, before
    // control returns to whatever runs the calendar.
    DesEvent* event = owner_->ScheduleEventNow(priority_, callback_, nullptr);
    event->SetValue(GetSource()->GetValue(true));
    return EventResult::Empty();
}

// A pull takes the same route as an update, so its event carries the source's value, unlike a pull
// through ExecuteViaDirectUpdate.
EventResult ExecuteViaEvent::ExecuteRequest() { return Execute(nullptr); }

ExecuteViaDirectUpdate::ExecuteViaDirectUpdate(EventCallback* callback, ControlPolicy* source)
    : SignalExecutionPolicy(source), callback_(callback)
{
}

EventResult RunSignalEventAtOnce(EventCallback* callback, double time, std::int32_t priority,
                                 ControlPolicy* source)
{
    if (callback == nullptr || !callback->IsSet())
        RaiseEngineError("Halvex:EventWithoutCallback",
                         "A signal reaction cannot run: it has no callback.");
    // Comes before the guard and the allocation, so a refused reaction neither counts as running
    // nor leaves an event without an owner.
    if (!MayNestReaction(*callback))
        return EventResult::Empty();
    const NestedReaction nested;
    auto* event = new DesEvent(time, priority, callback, nullptr);
    if (source != nullptr)
        event->SetValue(source->GetValue(true));
    event->Execute();  // the callback owns the event from here on
    return EventResult::Empty();
}

EventResult ExecuteViaDirectUpdate::Execute(const double*)
{
    return RunSignalEventAtOnce(callback_, 0.0, kSignalReactionPriority, GetSource());
}

EventResult ExecuteViaDirectUpdate::ExecuteRequest()
{
    // A missing callback, target or subgraph gives time 0 instead of a null dereference; a missing
    // callback is then raised by RunSignalEventAtOnce.
    const HXExecSubgraph* subgraph =
        callback_ != nullptr && callback_->GetTarget() != nullptr
            ? callback_->GetTarget()->GetSubgraph()
            : nullptr;
    return RunSignalEventAtOnce(callback_, subgraph != nullptr ? subgraph->GetCurrentTime() : 0.0,
                                kSignalReactionPriority, nullptr);
}

void CheckSignalExecutionType(int executionType)
{
    if (executionType < kExecuteAtPriorityMinus2 || executionType > kExecuteDirect)
        RaiseEngineError("Halvex:InvalidExecutionType",
                         "Signal execution type " + std::to_string(executionType) +
                             " is not valid: it must be 0 (event at priority -2), 1 (event at "
                             "the block's priority) or 2 (direct update).");
}

boost::shared_ptr<SignalExecutionPolicy> MakeSignalExecutionPolicy(int executionType,
                                                                   std::int32_t priority,
                                                                   EventCallback* callback,
                                                                   HXExecBlock* owner,
                                                                   ControlPolicy* source)
{
    // Only 0, 1 and 2 get past this check, so the default case below stands for 2. The priority
    // argument matters for type 1 alone; types 0 and 2 use -2 whatever the caller passes.
    CheckSignalExecutionType(executionType);
    switch (executionType) {
    case kExecuteAtPriorityMinus2:
        return boost::shared_ptr<SignalExecutionPolicy>(
            new ExecuteViaEvent(owner, kSignalReactionPriority, callback, source));
    case kExecuteAtPriority:
        return boost::shared_ptr<SignalExecutionPolicy>(
            new ExecuteViaEvent(owner, priority, callback, source));
    default:
        return boost::shared_ptr<SignalExecutionPolicy>(
            new ExecuteViaDirectUpdate(callback, source));
    }
}
