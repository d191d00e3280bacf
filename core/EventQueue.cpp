/*
 * Keeps events in order in a ring that is addressed from its head through a bit mask. An event is
 * accepted only below the capacity, and the ring grows only when an accepted event finds it full.
 * A change that takes effect rewinds the shared peek cursor, so a peek walk starts over after it.
 */
#include "core/EventQueue.h"

#include <utility>

namespace {
constexpr std::size_t kFirstRingSize = 8;
}  // namespace

EventQueue::EventQueue(double capacity) : capacity_(capacity) {}

std::size_t EventQueue::Push(DesEvent* event)
{
    // The negated comparison also refuses when the capacity is NaN. A capacity of 2.5 admits a
    // third event, since 2.5 > 2.
    if (!(capacity_ > static_cast<double>(count_)))
        return count_;
    if (count_ == slots_.size())
        Grow();
    At(count_++) = event;
    RefreshCache();
    return count_;
}

std::size_t EventQueue::Insert(Position position, DesEvent* event)
{
    if (!(capacity_ > static_cast<double>(count_)))
        return count_;
    if (count_ == slots_.size())
        Grow();
    if (position > count_)
        position = count_;
    for (Position i = count_; i != position; --i)
        At(i) = At(i - 1);
    At(position) = event;
    ++count_;
    RefreshCache();
    return count_;
}

DesEvent* EventQueue::PopFront()
{
    if (count_ == 0)
        return nullptr;
    DesEvent* event = slots_[head_];
    head_ = (head_ + 1) & (slots_.size() - 1);
    --count_;
    RefreshCache();
    return event;
}

bool EventQueue::Remove(const DesEvent* event)
{
    const Position at = Find(event);
    if (at == End())
        return false;
    // With five events, removing position 1 shifts one pointer back and advances the head;
    // removing position 3 shifts one pointer forward and leaves the head alone.
    if (at < count_ / 2) {
        for (Position i = at; i != 0; --i)
            At(i) = At(i - 1);
        head_ = (head_ + 1) & (slots_.size() - 1);
    } else {
        for (Position i = at; i + 1 < count_; ++i)
            At(i) = At(i + 1);
    }
    --count_;
    RefreshCache();
    return true;
}

EventQueue::Position EventQueue::Find(const DesEvent* event) const
{
    Position at = 0;
    while (at != count_ && At(at) != event)
        ++at;
    return at;
}

void EventQueue::StepPeekCursor()
{
    if (peek_ < count_)
        ++peek_;
}

void EventQueue::Grow()
{
    std::vector<DesEvent*> slots(slots_.empty() ? kFirstRingSize : 2 * slots_.size());
    // Copies from the front on, which unwraps the ring: a new size means a new mask, so the old
    // slot numbers no longer apply.
    for (Position i = 0; i < count_; ++i)
        slots[i] = At(i);
    slots_ = std::move(slots);
    head_ = 0;
}
