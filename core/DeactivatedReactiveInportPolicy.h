// The muting policy: while the initial-value pass runs it stands in on a reactive input's
// port, so that an update only records the new value as the reactive policy's previous and
// current value; no trigger is asked and nothing runs. The first real update afterwards is
// compared with that value. It shares the reactive policy's port and makes none, and the
// reactive policy owns it until RestoreBinding.
#pragma once

#include "core/InputFromPort.h"

class ReactiveInportPolicy;

class DeactivatedReactiveInportPolicy : public InputFromPort {
public:
    // Binds a muting policy to the reactive policy's port in its place; a policy muted
    // already stays as it is.
    static void Install(ReactiveInportPolicy& reactive);

    explicit DeactivatedReactiveInportPolicy(ReactiveInportPolicy& reactive);

    EventResult OnInputUpdate(const double* value, int port) override;

private:
    ReactiveInportPolicy& reactive_;  // the policy stood in for; owns this one
};
