/*
 * Supplies neutral defaults: an input that overrides none of these pulls nothing, ignores updates
 * and requests nothing.
 */
#include "core/InputControlPolicy.h"

EventResult InputControlPolicy::RequestValue() { return EventResult::Empty(); }
EventResult InputControlPolicy::OnInputUpdate(const double* /*value*/, int /*port*/)
{
    return EventResult::Empty();
}
EventResult InputControlPolicy::ProcessCurrentValue() { return EventResult::Empty(); }
bool InputControlPolicy::IsRequestPort() { return false; }
