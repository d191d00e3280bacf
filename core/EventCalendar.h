// The pending events of one exec subgraph in EventOrder: a red-black tree threaded through the
// events themselves, so that inserting allocates nothing and the earliest event is at hand in
// constant time. The calendar never owns its events; an event is in at most one calendar.
// Written for the run loop rather than taken from a general library: the hold model
// (bench/engine_bench.cpp) only ever inserts and erases the earliest event, so the leftmost
// event is cached, erasing it takes the shortcuts a node without an earlier child allows, and
// its rebalancing only ever meets the tree's left spine. Keys are unique by construction (no
// two events share a sequence number, and EventOrder is total over distinct events), so
// inserting needs no uniqueness test.
#pragma once

#include "core/DesEvent.h"
#include "core/EventOrder.h"

#include <cstddef>

class EventCalendar {
public:
    EventCalendar() = default;
    EventCalendar(const EventCalendar&) = delete;
    EventCalendar& operator=(const EventCalendar&) = delete;

    void Insert(DesEvent* event);
    // The earliest event, or null when the calendar is empty.
    DesEvent* First() { return leftmost_; }
    const DesEvent* First() const { return leftmost_; }
    // The calendar must not be empty.
    void EraseFirst();
    // Unlinks every event and hands each to dispose; the calendar is empty afterwards.
    template <class Dispose>
    void ClearAndDispose(Dispose dispose)
    {
        DesEvent* root = root_;
        root_ = leftmost_ = nullptr;
        count_ = 0;
        DisposeSubtree(root, dispose);
    }

    bool IsEmpty() const { return root_ == nullptr; }
    std::size_t GetCount() const { return count_; }

private:
    friend class EventCalendarInspector;  // the tree invariant tests

    static CalendarLinks& Links(DesEvent* event) { return event->calendarLinks_; }
    static bool IsRed(DesEvent* event) { return event != nullptr && Links(event).red; }
    // Moves top down to side `side`; its child on the other side takes its place.
    void Rotate(DesEvent* top, int side);
    // event is red and so is its parent; the walk down already knows parent and grandparent.
    void RebalanceAfterInsert(DesEvent* event, DesEvent* parent, DesEvent* grandparent);
    // The left subtree of parent is one black short; parent is on the left spine.
    void RebalanceLeftSpine(DesEvent* parent);
    template <class Dispose>
    static void DisposeSubtree(DesEvent* event, Dispose& dispose)
    {
        // The depth is logarithmic in the count, so recursing is safe.
        while (event != nullptr) {
            DesEvent* later = Links(event).child[1];
            DisposeSubtree(Links(event).child[0], dispose);
            dispose(event);
            event = later;
        }
    }

    DesEvent* root_ = nullptr;      // points to, never owns, the pending events
    DesEvent* leftmost_ = nullptr;  // the earliest pending event; null when empty
    std::size_t count_ = 0;         // pending events
};

// Inline: the run loop's hot path (bench/engine_bench.cpp).
inline void EventCalendar::Insert(DesEvent* event)
{
    CalendarLinks& links = Links(event);
    links.child[0] = links.child[1] = nullptr;
    const double time = event->GetTime();
    DesEvent* parent = nullptr;
    DesEvent* grandparent = nullptr;
    DesEvent** slot = &root_;
    // A branch per level, not a select: the processor runs ahead down the predicted side,
    // and both children are fetched while the comparison waits for this event's time
    // (measured faster on the hold model). Equal times are the exception.
    for (DesEvent* at = root_; at != nullptr; at = *slot) {
        grandparent = parent;
        parent = at;
        __builtin_prefetch(Links(at).child[0]);
        __builtin_prefetch(Links(at).child[1]);
        const double other = at->GetTime();
        const bool earlier = time < other || (time == other && EventOrder{}(*event, *at));
        slot = &Links(at).child[!earlier];
    }
    links.parent = parent;
    links.red = parent != nullptr;  // the root is black
    *slot = event;
    // Only the left child of the earliest event can be earlier still.
    if (parent == nullptr || slot == &Links(leftmost_).child[0])
        leftmost_ = event;
    ++count_;
    if (IsRed(parent))
        RebalanceAfterInsert(event, parent, grandparent);
}

inline void EventCalendar::EraseFirst()
{
    DesEvent* first = leftmost_;
    DesEvent* parent = Links(first).parent;
    DesEvent* later = Links(first).child[1];
    --count_;
    DesEvent*& slot = parent != nullptr ? Links(parent).child[0] : root_;
    if (later != nullptr) {
        // A node with one child is black and its child a red leaf, which simply moves up.
        Links(later).parent = parent;
        Links(later).red = false;
        slot = later;
        leftmost_ = later;
        return;
    }
    slot = nullptr;
    leftmost_ = parent;
    if (!Links(first).red && parent != nullptr)
        RebalanceLeftSpine(parent);
}
