// Storage behind DesEvent's allocation. Events are created and deleted at the rate events run,
// so their slots come from a free list that grows in chunks and never shrinks; a freed slot is
// reused first, which keeps the hot set of events in cache. Single-threaded, like the engine.
// Sanitizer builds use the heap instead, so that a use after delete is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class EventPool {
public:
    // The pool for events of exactly this size; created on first use, never destroyed, so
    // that events deleted during static destruction still find it.
    static EventPool& Instance();

    void* Allocate();
    void Free(void* slot);

    static constexpr std::size_t kSlotSize = 128;  // bytes; at least sizeof(DesEvent)

private:
    EventPool() = default;
    void Grow();

    struct FreeSlot {
        FreeSlot* next;
    };
    FreeSlot* free_ = nullptr;                    // head of the free slots
    std::size_t nextChunkSlots_ = 64;             // size of the next chunk, doubling to a cap
    std::vector<std::unique_ptr<std::byte[]>> chunks_;  // owns all slot memory
};

inline void* EventPool::Allocate()
{
    if (free_ == nullptr)
        Grow();
    FreeSlot* slot = free_;
    free_ = slot->next;
    return slot;
}

inline void EventPool::Free(void* slot)
{
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = free_;
    free_ = freed;
}
