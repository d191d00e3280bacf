// Storage behind DesEvent's allocation. Events are created and deleted at the rate events run,
// so their slots come from a free list that grows in chunks and never shrinks; a freed slot is
// reused first, which keeps the hot events in cache. Once every slot is back, the free list is
// forgotten and slots are handed out again in address order from the first chunk: a run that
// follows one with many more events then packs its events densely instead of scattering them
// over every chunk in the order they happened to be freed. The state is constant-initialised
// and never destroyed, so events deleted during static destruction still find it.
// Single-threaded, like the engine.
#pragma once

#include <cstddef>

class EventPool {
public:
    static constexpr std::size_t kSlotSize = 64;      // bytes; at least sizeof(DesEvent): one cache line
    static constexpr std::size_t kSlotAlignment = 64;  // of each chunk: a cache line

    static void* Allocate()
    {
        if (free_ == nullptr) [[unlikely]]
            return AllocateUnused();
        ++live_;
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    static void Free(void* slot)
    {
        if (--live_ == 0) [[unlikely]] {
            StartOver();
            return;
        }
        auto* freed = static_cast<FreeSlot*>(slot);
        freed->next = free_;
        free_ = freed;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    // Chunks are linked in the order they were made and kept for the life of the process; each
    // starts with this header in its first slot.
    struct Chunk {
        Chunk* next;
        std::byte* end;
    };
    // The next slot no event has held since the last start over, from a new chunk if need be;
    // counts it once it has one.
    static void* AllocateUnused();
    static void StartOver();

    static inline constinit FreeSlot* free_ = nullptr;    // head of the freed slots
    static inline constinit std::size_t live_ = 0;        // slots handed out and not back
    static inline constinit Chunk* first_ = nullptr;      // oldest chunk
    static inline constinit Chunk* current_ = nullptr;    // chunk that unused slots come from
    static inline constinit std::byte* unused_ = nullptr;  // its first slot not handed out yet
};
