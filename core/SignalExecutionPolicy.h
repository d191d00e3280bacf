// What runs when a signal update is an event: the block's callback as an event in the
// calendar at the current time, or at once inside the update. Either way the event carries
// the source's value as read when the reaction is made, not when it runs.
#pragma once

#include "core/EventResult.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class ControlPolicy;
class EventCallback;
class HXExecBlock;

class SignalExecutionPolicy {
public:
    explicit SignalExecutionPolicy(ControlPolicy* source) : source_(source) {}
    SignalExecutionPolicy(const SignalExecutionPolicy&) = delete;
    SignalExecutionPolicy& operator=(const SignalExecutionPolicy&) = delete;
    virtual ~SignalExecutionPolicy() = default;

    // The value argument is not read: the source is, at this moment.
    virtual EventResult Execute(const double* value) = 0;
    // The reaction to a pull.
    virtual EventResult ExecuteRequest() = 0;

protected:
    ControlPolicy* GetSource() const { return source_; }

private:
    ControlPolicy* source_;  // not owned: the policy whose value the events carry
};

// Execution type codes.
enum SignalExecutionType {
    kExecuteAtPriorityMinus2 = 0,
    kExecuteAtPriority = 1,
    kExecuteDirect = 2,
};

// Schedules the callback at the owner's subgraph's current time with the given priority.
class ExecuteViaEvent : public SignalExecutionPolicy {
public:
    ExecuteViaEvent(HXExecBlock* owner, std::int32_t priority, EventCallback* callback,
                    ControlPolicy* source);

    EventResult Execute(const double* value) override;
    EventResult ExecuteRequest() override;

private:
    HXExecBlock* owner_;      // not owned: its subgraph gives the time and the calendar
    std::int32_t priority_;
    EventCallback* callback_; // not owned: a member of the owner
};

// Runs the callback at once with an event that is never queued; the event then belongs to
// the callback. A callback that is not set raises "Halvex:EventWithoutCallback".
class ExecuteViaDirectUpdate : public SignalExecutionPolicy {
public:
    ExecuteViaDirectUpdate(EventCallback* callback, ControlPolicy* source);

    // The event has time 0 and carries the source's value.
    EventResult Execute(const double* value) override;
    // The event has the target's current time and no value.
    EventResult ExecuteRequest() override;

private:
    EventCallback* callback_;  // not owned: a member of its target block
};

// The policy for an execution type; a type outside 0..2 would leave an input without a
// reaction and raises "Halvex:InvalidExecutionType".
boost::shared_ptr<SignalExecutionPolicy> MakeSignalExecutionPolicy(int executionType,
                                                                   std::int32_t priority,
                                                                   EventCallback* callback,
                                                                   HXExecBlock* owner,
                                                                   ControlPolicy* source);
// Raises as MakeSignalExecutionPolicy does, before anything is made.
void CheckSignalExecutionType(int executionType);
// Runs callback at once with a new event that carries valueSource's value (none when null)
// and belongs to the callback from then on; a callback that is not set raises
// "Halvex:EventWithoutCallback", one nested too deep in other reactions run at once (a loop of
// signal lines) reports "Halvex:SignalUpdateLoop" on its block.
EventResult RunSignalEventAtOnce(EventCallback* callback, double time, std::int32_t priority,
                                 ControlPolicy* valueSource);
