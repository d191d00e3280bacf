// The answer to a peek at a sender's pending entities. The event stays the sender's.
#pragma once

class DesEvent;

struct PeekResult {
    DesEvent* event = nullptr;  // not owned; null when nothing is pending
    bool more = false;          // further pending entities follow

    static PeekResult Empty() { return {}; }
};

// What a peek asks for.
enum PeekMode : int {
    kPeekFirst = 0,   // the first pending entity; rewinds
    kPeekNext = 1,    // the one after the last answer
    kPeekRewind = 2,  // rewinds only
};
