/*
 * Manages the calendar's array: moving a sorted run to the front, turning a small heap back into a
 * run, and doubling the room. Each step leaves the positions outside the pending events filled
 * with kLatest, which the heap's group comparisons rely on.
 */
#include "core/EventCalendar.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t kInitialCapacity = 64;  // entries
}  // namespace

EventCalendar::EventCalendar()
{
    Grow();
}

EventCalendar::~EventCalendar()
{
    ::operator delete(entries_ - kLead, std::align_val_t{kBlockAlignment});
}

void EventCalendar::MoveRunToStart()
{
    Entry* const run = entries_ + first_;
    std::copy(run, run + count_, entries_);
    // Only old positions the moved run does not cover are cleared: with first_ = 2 and count_ = 5
    // the run now fills 0 to 4, so 5 and 6 are reset.
    std::fill(entries_ + std::max(count_, first_), run + count_, kLatest);
    first_ = 0;
}

void EventCalendar::BecomeSorted()
{
    // A heap starts at position 0, so first_ is already right for the run.
    std::sort(entries_, entries_ + count_, Earlier);
    sorted_ = true;
}

void EventCalendar::Grow()
{
    // The capacity goes from 0 to 64, then 128, 256 and so on.
    const std::size_t capacity = capacity_ == 0 ? kInitialCapacity : 2 * capacity_;
    void* block = ::operator new((kLead + capacity) * sizeof(Entry), std::align_val_t{kBlockAlignment});
    Entry* entries = static_cast<Entry*>(block) + kLead;
    std::fill(entries + count_, entries + capacity, kLatest);
    if (entries_ != nullptr) {
        // Copying from position 0 is enough, since only a heap grows; a run that reaches the end
        // is moved to the start instead.
        std::copy(entries_, entries_ + count_, entries);
        ::operator delete(entries_ - kLead, std::align_val_t{kBlockAlignment});
    }
    entries_ = entries;
    capacity_ = capacity;
}
