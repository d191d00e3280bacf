/*
 * Copies events and numbers them per run from one counter that all events share.
 */
#include "core/DesEvent.h"

#include "core/RunningNumber.h"

namespace {
std::int32_t instanceCounter = 1;  // per run
}  // namespace

static_assert(sizeof(DesEvent) <= EventPool::kSlotSize);

// The copy's instance number and signal value start at 0, whatever this event holds.
DesEvent* DesEvent::CloneWithEntity() const
{
    DesEntity* copy = entity_ != nullptr ? entity_->Clone(false) : nullptr;
    return new DesEvent(time_, priority_, callback_, copy);
}

std::int32_t DesEvent::AssignInstanceNumber()
{
    instance_ = instanceCounter;
    instanceCounter = NextRunningNumber(instanceCounter);
    return instanceCounter;
}

void DesEvent::ResetInstanceCounter()
{
    instanceCounter = 1;
}
