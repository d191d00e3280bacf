// An event that a block has taken from its sender and holds while it runs code that can
// raise a run-time error (attribute reads and writes, the exec context's error reports). A
// run-time error ends the run by unwinding through the block and its senders, none of which
// owns the event then: the hold deletes it with its entity and clears the sender's pointer,
// so nothing leaks and nothing is deleted twice. Handing the event on ends the hold.
#pragma once

#include "core/DesEvent.h"

class HeldEvent {
public:
    explicit HeldEvent(DesEvent*& event) : event_(event) {}
    HeldEvent(const HeldEvent&) = delete;
    HeldEvent& operator=(const HeldEvent&) = delete;
    ~HeldEvent()
    {
        if (held_) {
            delete event_;
            event_ = nullptr;
        }
    }

    // The event leaves the hold, to be delivered, stored or deleted by the caller.
    DesEvent*& HandOn()
    {
        held_ = false;
        return event_;
    }

private:
    DesEvent*& event_;  // the sender's pointer to the event
    bool held_ = true;
};
