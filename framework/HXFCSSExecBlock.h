// Runs a host function-call subsystem inside a discrete-event subgraph. The subsystem itself
// runs through the host's function-call mechanism when the discrete-event block upstream
// issues the call; the call then reaches this block's control input, which samples every
// host output and publishes it at once. Its other inputs react to nothing.
#pragma once

#include "framework/WrappedHostExecBlock.h"

#include "core/EventCallback.h"

class HXFCSSExecBlock : public WrappedHostExecBlock {
public:
    // The host signal type of a function-call control port.
    static constexpr int kFcnCallControlPortType = 2;

    HXFCSSExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock);

    EventResult OnFunctionCall(DesEvent* event);

private:
    EventCallback fcnCallCallback_;  // "Function Call"
};
