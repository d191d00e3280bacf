// How an exec block reads one input. The defaults suit inputs that no signal update reaches.
#pragma once

#include "core/ControlPolicy.h"
#include "core/EventResult.h"

class InputControlPolicy : public ControlPolicy {
public:
    // Pulls the value from the source; default: the empty result.
    virtual EventResult RequestValue();
    // A signal update of the bound port; default: ignored.
    virtual EventResult OnInputUpdate(const double* value, int port);
    // Treats the current value as an update; default: nothing.
    virtual EventResult ProcessCurrentValue();
    virtual bool IsRequestPort();
};
