// The bounded first-in-first-out store of entity-carrying events that queue and server blocks
// share with their statistics. It does not own its events: the block that stores one owns it.
// A peek cursor lets downstream blocks walk the stored events; every change rewinds it.
// Taken-out elements keep their list nodes for the next push, so a store that has reached its
// working size allocates nothing per entity (guarded by bench/md1_bench.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

class DesEvent;

class EventQueue {
public:
    using Position = std::list<DesEvent*>::const_iterator;

    // capacity may be infinite; a NaN capacity stores nothing.
    explicit EventQueue(double capacity);

    // Appends the event when there is room and returns the new count; when full it returns
    // the old count and the caller keeps the event.
    std::size_t Push(DesEvent* event);
    DesEvent* Front() const;  // null when empty
    DesEvent* PopFront();     // null when empty
    // Removes the first element holding the event; false when there is none.
    bool Remove(const DesEvent* event);
    Position Find(const DesEvent* event) const;  // End() when absent
    Position End() const { return events_.end(); }

    std::size_t GetCount() const { return events_.size(); }
    double GetCapacity() const { return capacity_; }

    // Peek cursor: the event a downstream peek gets next, or null past the end.
    DesEvent* GetPeekEvent() const { return peekRemaining_ > 0 ? *peek_ : nullptr; }
    std::uint64_t GetPeekRemaining() const { return peekRemaining_; }
    void StepPeekCursor();  // one element on; nothing past the end
    void RefreshCache();    // rewinds the cursor to the front

private:
    double capacity_;                 // most events held
    std::list<DesEvent*> events_;     // oldest first; not owned
    std::list<DesEvent*> spare_;      // nodes of elements taken out, reused by Push
    Position peek_;                   // next element a peek returns
    std::uint64_t peekRemaining_ = 0; // elements from the cursor to the end

    void Retire(std::list<DesEvent*>::iterator at) { spare_.splice(spare_.end(), events_, at); }
};
