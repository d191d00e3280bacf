// The links that thread a pending event into one calendar's red-black tree
// (core/EventCalendar.h). Only the calendar reads or writes them, and only while the event is
// in it: Insert sets every field, so they start out unset.
#pragma once

class DesEvent;

struct CalendarLinks {
    DesEvent* child[2];  // [0] earlier, [1] later subtree; null where empty
    DesEvent* parent;    // null at the root
    bool red;            // colour; the root and empty subtrees count as black
};
