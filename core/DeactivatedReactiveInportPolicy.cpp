/*
 * Stands in on a reactive input's port: each update makes the reactive policy read its value
 * afresh, records it as both previous and current, and returns an empty result.
 */
#include "core/DeactivatedReactiveInportPolicy.h"

#include "core/DesSignalInport.h"
#include "core/ReactiveInportPolicy.h"

void DeactivatedReactiveInportPolicy::Install(ReactiveInportPolicy& reactive)
{
    // Replacing muting_ would destroy the policy that the port still points to.
    if (reactive.muting_)
        return;
    reactive.muting_ = std::make_unique<DeactivatedReactiveInportPolicy>(reactive);
    reactive.GetPort()->SetPolicy(reactive.muting_.get());
}

DeactivatedReactiveInportPolicy::DeactivatedReactiveInportPolicy(ReactiveInportPolicy& reactive)
    : InputFromPort(&reactive), reactive_(reactive)
{
}

EventResult DeactivatedReactiveInportPolicy::OnInputUpdate(const double*, int)
{
    const double value = reactive_.GetValue(true);
    reactive_.SetPreviousValue(value);
    reactive_.SetCurrentValue(value);
    return EventResult::Empty();
}
