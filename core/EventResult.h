// What an event callback returns: a value only when it answers a request.
#pragma once

struct EventResult {
    double value = 0.0;
    bool valid = false;  // false: the callback reports nothing

    static EventResult Empty() { return {}; }
    static EventResult Of(double v) { return {v, true}; }
};
