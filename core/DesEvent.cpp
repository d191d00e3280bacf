#include "core/DesEvent.h"

#include "core/DesEntity.h"
#include "core/EventPool.h"

#include <new>

namespace {
std::uint64_t sequenceCounter = 1;  // process-wide, never reset
std::int32_t instanceCounter = 1;   // per run

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
}  // namespace

static_assert(sizeof(DesEvent) <= EventPool::kSlotSize);

DesEvent::DesEvent(double time, std::int32_t priority, EventCallback* callback, DesEntity* entity)
    : time_(time), priority_(priority), callback_(callback), entity_(entity),
      sequence_(sequenceCounter++)
{
}

DesEvent::~DesEvent()
{
    if (entity_ != nullptr)
        entity_->Release();
}

DesEvent* DesEvent::CloneWithEntity() const
{
    DesEntity* copy = entity_ != nullptr ? entity_->Clone(false) : nullptr;
    return new DesEvent(time_, priority_, callback_, copy);
}

std::int32_t DesEvent::AssignInstanceNumber()
{
    instance_ = instanceCounter;
    return ++instanceCounter;
}

void DesEvent::ResetInstanceCounter()
{
    instanceCounter = 1;
}

// Subclasses of other sizes (tests, blocks' own event kinds) use the heap.
void* DesEvent::operator new(std::size_t size)
{
    if (kPooled && size == sizeof(DesEvent))
        return EventPool::Instance().Allocate();
    return ::operator new(size);
}

void DesEvent::operator delete(void* event, std::size_t size)
{
    if (kPooled && size == sizeof(DesEvent))
        EventPool::Instance().Free(event);
    else
        ::operator delete(event);
}
