// Blocks and sources shared by the policy tests.
#pragma once

#include "EngineTestSupport.h"

#include "core/ControlPolicy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace policytest {

// A policy whose value the test sets; counts its reads.
class ValueSource : public ControlPolicy {
public:
    double GetValue(bool) override
    {
        ++reads;
        return value;
    }
    double value = 0.0;
    int reads = 0;
};

// Records every reaction that reaches its "React" callback (and "Extra", for a second
// callback), then deletes the event it was given.
class ReactionBlock : public HXExecBlock {
public:
    struct Reaction {
        std::string callback;
        double time;          // of the event
        std::int32_t priority;
        double value;         // carried by the event
        bool operator==(const Reaction&) const = default;
    };

    explicit ReactionBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        react_.Set(this, &ReactionBlock::React, "React");
        extra_.Set(this, &ReactionBlock::Extra, "Extra");
    }

    EventCallback* ReactCallback() { return &react_; }
    EventCallback* ExtraCallback() { return &extra_; }
    const std::vector<Reaction>& Reactions() const { return reactions_; }

private:
    EventResult React(DesEvent* event) { return Log("React", event); }
    EventResult Extra(DesEvent* event) { return Log("Extra", event); }
    EventResult Log(const char* name, DesEvent* event)
    {
        reactions_.push_back({name, event->GetTime(), event->GetPriority(), event->GetValue()});
        delete event;
        return EventResult::Empty();
    }

    EventCallback react_;
    EventCallback extra_;
    std::vector<Reaction> reactions_;
};

}  // namespace policytest
