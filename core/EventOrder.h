// The calendar's strict weak order: earlier time, then smaller priority, then earlier creation.
// Distinct events differ in sequence number; the address only breaks ties between events that
// share one, and an event never runs before itself. Times are never NaN here: scheduling
// refuses them, as NaN would break the order.
#pragma once

#include "core/DesEvent.h"

struct EventOrder {
    // Computed without branches: in the tree walk the time comparison is a coin toss, and a
    // mispredicted branch per level costs more than reading the tie-breakers, which share the
    // time's cache line (guarded by bench/engine_bench.cpp).
    bool operator()(const DesEvent& a, const DesEvent& b) const
    {
        const bool sequenceFirst =
            (a.GetSequenceNumber() < b.GetSequenceNumber()) |
            ((a.GetSequenceNumber() == b.GetSequenceNumber()) & (&a > &b));
        const bool priorityFirst = (a.GetPriority() < b.GetPriority()) |
                                   ((a.GetPriority() == b.GetPriority()) & sequenceFirst);
        return (a.GetTime() < b.GetTime()) | ((a.GetTime() == b.GetTime()) & priorityFirst);
    }
    bool operator()(const DesEvent* a, const DesEvent* b) const { return (*this)(*a, *b); }
};
