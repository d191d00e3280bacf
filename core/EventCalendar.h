// The pending events of one exec subgraph in EventOrder: a balanced tree threaded through the
// events themselves, so that inserting allocates nothing and the earliest event is at hand in
// constant time. The calendar never owns its events; an event is in at most one calendar.
// Keys are unique by construction (no two events share a sequence number, and EventOrder is
// total over distinct events), so inserting skips the uniqueness test, which cost about a
// third of the hold model's time at 10 pending events (bench/engine_bench.cpp).
#pragma once

#include "core/DesEvent.h"
#include "core/EventOrder.h"

#include <boost/intrusive/set.hpp>

#include <cstddef>

class EventCalendar {
public:
    EventCalendar() = default;
    EventCalendar(const EventCalendar&) = delete;
    EventCalendar& operator=(const EventCalendar&) = delete;
    ~EventCalendar() { set_.clear(); }

    void Insert(DesEvent* event) { set_.insert(*event); }
    // The earliest event, or null when the calendar is empty.
    DesEvent* First() { return set_.empty() ? nullptr : &*set_.begin(); }
    const DesEvent* First() const { return set_.empty() ? nullptr : &*set_.begin(); }
    void EraseFirst() { set_.erase(set_.begin()); }
    // Unlinks every event and hands each to dispose; the calendar is empty afterwards.
    template <class Dispose>
    void ClearAndDispose(Dispose dispose) { set_.clear_and_dispose(dispose); }

    bool IsEmpty() const { return set_.empty(); }
    std::size_t GetCount() const { return set_.size(); }

private:
    using Hook = boost::intrusive::member_hook<DesEvent, boost::intrusive::set_member_hook<>,
                                               &DesEvent::calendarHook_>;
    using Set = boost::intrusive::multiset<DesEvent, Hook, boost::intrusive::compare<EventOrder>>;

    Set set_;  // points to, never owns, the pending events
};
