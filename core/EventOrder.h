// The calendar's strict weak order: earlier time, then smaller priority, then earlier creation.
// Distinct events differ in sequence number; the address only breaks ties between events that
// share one, and an event never runs before itself. Times are never NaN here: scheduling
// refuses them, as NaN would break the order.
#pragma once

#include "core/DesEvent.h"

struct EventOrder {
    // Ties in time are the exception.
    bool operator()(const DesEvent& a, const DesEvent& b) const
    {
        if (__builtin_expect(a.GetTime() == b.GetTime(), 0)) {
            if (a.GetPriority() != b.GetPriority())
                return a.GetPriority() < b.GetPriority();
            if (a.GetSequenceNumber() != b.GetSequenceNumber())
                return a.GetSequenceNumber() < b.GetSequenceNumber();
            return &a > &b;
        }
        return a.GetTime() < b.GetTime();
    }
    bool operator()(const DesEvent* a, const DesEvent* b) const { return (*this)(*a, *b); }
};
