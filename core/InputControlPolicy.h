// How an exec block reads one of its inputs. A signal input port reports its updates to the
// policy it is bound to, and asks it whether it is a request port.
#pragma once

#include "core/ControlPolicy.h"
#include "core/EventResult.h"

class InputControlPolicy : public ControlPolicy {
public:
    // Pulls a value from the source; the empty result when there is nothing to pull.
    virtual EventResult RequestValue();
    // port: the number of the port that was updated. Ignored by default.
    virtual EventResult OnInputUpdate(const double* value, int port);
    virtual EventResult ProcessCurrentValue();
    virtual bool IsRequestPort();  // false
};
