// A signal input that turns updates into reactions of its block: a trigger decides whether
// an update is an event, an execution policy runs the reaction, as an event at the current
// time or at once. During the initial-value pass a muting policy may stand in on the port
// (DeactivatedReactiveInportPolicy), so that updates only record the value.
#pragma once

#include "core/InputFromPort.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

class DeactivatedReactiveInportPolicy;
class EventCallback;

class ReactiveInportPolicy : public InputFromPort {
public:
    // Codes outside the update or execution tables raise (SignalUpdatePolicy.h,
    // SignalExecutionPolicy.h) before any port is made. priority is used by execution type 1.
    ReactiveInportPolicy(HXExecBlock* owner, int logicalPort, int updateType, int edge,
                         int executionType, std::int32_t priority, EventCallback* callback,
                         ExecEnvironment environment);
    ~ReactiveInportPolicy() override;

    // A function-call input always reacts and records nothing; any other reacts when the
    // trigger finds an event between the value before and the value now in the buffer.
    EventResult OnInputUpdate(const double* value, int port) override;
    // The current value as an update of port 0.
    EventResult ProcessCurrentValue() override;
    // Moves current to previous, reads the buffer as current, asks the trigger.
    virtual bool HasEventOccurred();

    // A code that is not valid raises and leaves the installed policy as it was.
    void SetUpdatePolicy(int updateType, int edge);
    void SetExecutionPolicy(int executionType, std::int32_t priority, EventCallback* callback);

    double GetPreviousValue() const { return previous_; }
    void SetPreviousValue(double value) { previous_ = value; }
    double GetCurrentValue() const { return current_; }
    void SetCurrentValue(double value) { current_ = value; }

    // Binds the port back to this policy and deletes the muting policy, if one stands in.
    void RestoreBinding();

protected:
    // The trigger is made first, so that a refused code leaves no port behind.
    ReactiveInportPolicy(HXExecBlock* owner, int logicalPort, SignalTrigger trigger,
                         int executionType, std::int32_t priority, EventCallback* callback,
                         ExecEnvironment environment);

private:
    friend class DeactivatedReactiveInportPolicy;
    void InstallTrigger(SignalTrigger trigger);

    double previous_ = 0.0;                                // value before the last update
    double current_ = 0.0;                                 // value read at the last update
    boost::shared_ptr<SignalUpdatePolicy> trigger_;        // never empty
    boost::shared_ptr<SignalExecutionPolicy> execution_;   // never empty
    std::unique_ptr<DeactivatedReactiveInportPolicy> muting_;  // stands in on the port; or null
};

// Also runs an extra callback at every update, before the triggered reaction and whether or
// not the update is an event (the event filter watches every update this way).
class ReactiveInputPortWithUnconditionalProcessing : public ReactiveInportPolicy {
public:
    ReactiveInputPortWithUnconditionalProcessing(HXExecBlock* owner, int logicalPort,
                                                 int updateType, int edge, int executionType,
                                                 std::int32_t priority, EventCallback* callback,
                                                 EventCallback* extraCallback,
                                                 ExecEnvironment environment);

    EventResult OnInputUpdate(const double* value, int port) override;
    // The extra callback alone, at once, with an event of priority 0 carrying the value.
    EventResult RunExtraCallback();

private:
    EventCallback* extraCallback_;  // not owned: a member of the owner
};

// A data gateway's input: the host port variant, and every update runs the gateway's
// callback at once.
class GatewayInportPolicy : public ReactiveInportPolicy {
public:
    GatewayInportPolicy(HXExecBlock* owner, int logicalPort, EventCallback* callback);
};
