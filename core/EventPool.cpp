#include "core/EventPool.h"

#include <algorithm>

namespace {
constexpr std::size_t kMaxChunkSlots = 65536;
}

EventPool& EventPool::Instance()
{
    static EventPool* pool = new EventPool;
    return *pool;
}

void EventPool::Grow()
{
    const std::size_t slots = nextChunkSlots_;
    chunks_.push_back(std::make_unique<std::byte[]>(slots * kSlotSize));
    std::byte* base = chunks_.back().get();
    for (std::size_t i = slots; i-- > 0;)
        Free(base + i * kSlotSize);
    nextChunkSlots_ = std::min(slots * 2, kMaxChunkSlots);
}
