// What the entity-holding blocks share: stores of the events they hold, the local timer that
// measures an entity's time in a block, the pull a block schedules when it gains room, and the
// conversion of dialog numbers to event priorities and seeds.
#pragma once

#include "core/EventCallback.h"
#include "core/EventQueue.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class DesEvent;
class DesInport;
class HXExecBlock;

// A store whose events belong to the block: what is still stored when the store goes is
// deleted with its entities. Stores of events that are in the calendar (services under way)
// are plain EventQueues: the subgraph deletes those events.
boost::shared_ptr<EventQueue> MakeOwningEventStore(double capacity);

// The entity's local timer measures its time in the block that received it.
void StartArrivalTimer(HXExecBlock& block, const DesEvent& event);
double TakeTimeInBlock(const DesEvent& event);  // and stops the timer
// After a departure that downstream refused: the entity stays, its timer runs on from its
// arrival.
void ResumeTimeInBlock(const DesEvent& event);

// A dialog number as an event priority or a seed: truncated toward zero. The blocks' checks
// keep the values within 32 bits.
inline std::int32_t ToInt32(double value) { return static_cast<std::int32_t>(value); }

// The pull a block schedules when it gains room: an event at the current time with priority
// -1, after the signal events (-2) of that time and before every block event, so the freed
// place is filled before anything else happens then.
class UpstreamPull {
public:
    static constexpr std::int32_t kPriority = -1;

    // run: the block's member that the pull event calls.
    template <class Block>
    void Init(Block* block, EventResult (Block::*run)(DesEvent*), std::string name)
    {
        callback_.Set(block, run, std::move(name));
    }
    void Schedule(HXExecBlock& block);
    // Asks every upstream port of in for its next entity; IsPulling while it does.
    void RequestFrom(DesInport& in);
    bool IsPulling() const { return pulling_; }

private:
    EventCallback callback_;  // a member of the block that owns this pull
    bool pulling_ = false;
};
