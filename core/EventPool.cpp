/*
 * Hands out slots from a chain of chunks whenever the free list has none to give, allocating a new
 * chunk only when the chain has no further one, and rewinds to the first chunk once no event is
 * live.
 */
#include "core/EventPool.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t kMaxChunkSlots = 65536;
std::size_t nextChunkSlots = 64;  // doubles up to the cap
}  // namespace

void* EventPool::AllocateUnused()
{
    if (current_ == nullptr || unused_ == current_->end) {
        // Binding to the link itself lets one assignment append the new chunk, whether it is the
        // first or a later one.
        Chunk*& next = current_ != nullptr ? current_->next : first_;
        if (next == nullptr) {
            const std::size_t slots = nextChunkSlots;
            auto* base = static_cast<std::byte*>(
                ::operator new(slots * kSlotSize, std::align_val_t{kSlotAlignment}));
            next = new (base) Chunk{nullptr, base + slots * kSlotSize};
            nextChunkSlots = std::min(slots * 2, kMaxChunkSlots);
        }
        current_ = next;
        // The header takes the first slot, so a chunk of 64 slots holds 63 events.
        unused_ = reinterpret_cast<std::byte*>(current_) + kSlotSize;
    }
    void* slot = unused_;
    unused_ += kSlotSize;
    ++live_;
    return slot;
}

void EventPool::StartOver()
{
    free_ = nullptr;
    current_ = first_;
    unused_ = reinterpret_cast<std::byte*>(first_) + kSlotSize;
}
