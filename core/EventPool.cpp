#include "core/EventPool.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t kMaxChunkSlots = 65536;
std::size_t nextChunkSlots = 64;  // doubles up to the cap

// Chunks are linked through their first slot and kept for the life of the process.
struct Chunk {
    Chunk* next;
};
Chunk* chunks = nullptr;
}  // namespace

void EventPool::Grow()
{
    const std::size_t slots = nextChunkSlots;
    auto* base = static_cast<std::byte*>(
        ::operator new(slots * kSlotSize, std::align_val_t{kSlotAlignment}));
    chunks = new (base) Chunk{chunks};
    for (std::size_t i = slots; i-- > 1;)
        Free(base + i * kSlotSize);
    nextChunkSlots = std::min(slots * 2, kMaxChunkSlots);
}
