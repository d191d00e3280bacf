// Storage behind DesEvent's allocation. Events are created and deleted at the rate events run,
// so their slots come from a free list that grows in chunks and never shrinks; a freed slot is
// reused first, which keeps the hot events in cache. The state is constant-initialised and
// never destroyed, so events deleted during static destruction still find it. Single-threaded,
// like the engine.
#pragma once

#include <cstddef>

class EventPool {
public:
    static constexpr std::size_t kSlotSize = 64;      // bytes; at least sizeof(DesEvent): one cache line
    static constexpr std::size_t kSlotAlignment = 64;  // of each chunk: a cache line

    static void* Allocate()
    {
        if (free_ == nullptr)
            Grow();
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    static void Free(void* slot)
    {
        auto* freed = static_cast<FreeSlot*>(slot);
        freed->next = free_;
        free_ = freed;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static void Grow();

    static inline constinit FreeSlot* free_ = nullptr;  // head of the free slots
};
