// Runs a host discrete block (a gain, a unit delay...) inside a discrete-event subgraph. Every
// update of any input recomputes the block's outputs at once and publishes all of them; a
// pull on an output pulls every input. The host block's state advances once per instant,
// with the inputs as they stand at its end: the first output of an instant schedules the
// state update at the current time behind every other event of that instant.
#pragma once

#include "framework/WrappedHostExecBlock.h"

#include "core/EventCallback.h"

#include <cstdint>
#include <limits>

class HXMathExecBlock : public WrappedHostExecBlock {
public:
    HXMathExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock);

    EventResult OnInputUpdate(DesEvent* event);
    EventResult OnSignalRequest(DesEvent* event);
    EventResult OnStateUpdate(DesEvent* event);

private:
    // Behind every block priority, so the state sees the instant's last input values.
    static constexpr std::int32_t kStateUpdatePriority = std::numeric_limits<std::int32_t>::max();

    EventCallback updateCallback_;       // input updates; named after the block
    EventCallback requestCallback_;      // "SignalRequest"
    EventCallback stateUpdateCallback_;  // "StateUpdate"
    bool stateUpdatePending_ = false;    // an update event is in the calendar
};
