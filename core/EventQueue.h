// The bounded first-in-first-out store of entity-carrying events that queue and server blocks
// share with their statistics. It does not own its events: the block that stores one owns it.
// A peek cursor lets downstream blocks walk the stored events; every change rewinds it.
// The events sit in a ring that doubles when full and never shrinks, so a store that has
// reached its working size allocates nothing per entity (guarded by bench/md1_bench.cpp).
// Removal from the middle moves the shorter side of the ring by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DesEvent;

class EventQueue {
public:
    using Position = std::size_t;  // from the front; valid until the next change

    // capacity may be infinite; a NaN capacity stores nothing.
    explicit EventQueue(double capacity);

    // Appends the event when there is room and returns the new count; when full it returns
    // the old count and the caller keeps the event.
    std::size_t Push(DesEvent* event);
    DesEvent* Front() const { return count_ != 0 ? slots_[head_] : nullptr; }
    DesEvent* PopFront();  // null when empty
    // Puts the event at position (End() appends), within the capacity as Push; returns the
    // new count, or the old one when full. A sender puts back what a receiver refused.
    std::size_t Insert(Position position, DesEvent* event);
    // Removes the first element holding the event; false when there is none.
    bool Remove(const DesEvent* event);
    Position Find(const DesEvent* event) const;  // End() when absent
    Position End() const { return count_; }

    std::size_t GetCount() const { return count_; }
    double GetCapacity() const { return capacity_; }

    // Peek cursor: the event a downstream peek gets next, or null past the end.
    DesEvent* GetPeekEvent() const { return peek_ < count_ ? At(peek_) : nullptr; }
    std::uint64_t GetPeekRemaining() const { return count_ - peek_; }
    void StepPeekCursor();  // one element on; nothing past the end
    void RefreshCache() { peek_ = 0; }  // rewinds the cursor to the front

private:
    DesEvent*& At(Position position) { return slots_[(head_ + position) & (slots_.size() - 1)]; }
    DesEvent* At(Position position) const
    {
        return slots_[(head_ + position) & (slots_.size() - 1)];
    }
    void Grow();

    double capacity_;                // most events held
    std::vector<DesEvent*> slots_;   // the ring; its size is zero or a power of two; not owned
    std::size_t head_ = 0;           // slot of the oldest event
    std::size_t count_ = 0;          // events held, oldest first from head_
    Position peek_ = 0;              // next element a peek returns; count_ past the end
};
