/*
 * Manages what a block holds: stored events, the entity's local timer and the pull for more
 * entities. StartArrivalTimer comes first, TakeTimeInBlock reads and stops the timer at a
 * departure, and ResumeTimeInBlock undoes the stop if the entity stays.
 */
#include "blocks/EntityBlockSupport.h"

#include "core/DesEntity.h"
#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/HXExecBlock.h"

#include <limits>

namespace {
// Runs when the last shared pointer to the store goes. The events are popped and deleted before
// the store, which would otherwise take the only pointers to them along.
struct DeleteStoredEvents {
    void operator()(EventQueue* store) const
    {
        while (DesEvent* event = store->PopFront())
            delete event;
        delete store;
    }
};
}  // namespace

boost::shared_ptr<EventQueue> MakeOwningEventStore(double capacity)
{
    return boost::shared_ptr<EventQueue>(new EventQueue(capacity), DeleteStoredEvents());
}

void StartArrivalTimer(HXExecBlock& block, const DesEvent& event)
{
    event.GetEntity()->GetLocalTimer()->StartTimer(&block,
                                                   std::numeric_limits<double>::quiet_NaN());
}

double TakeTimeInBlock(const DesEvent& event)
{
    return event.GetEntity()->GetLocalTimer()->GetLapsedTimeAndReset();
}

void ResumeTimeInBlock(const DesEvent& event)
{
    event.GetEntity()->GetLocalTimer()->SetIsSet(true);
}

void UpstreamPull::Schedule(HXExecBlock& block)
{
    block.ScheduleEventNow(kPriority, &callback_, nullptr);
}

void UpstreamPull::RequestFrom(DesInport& in)
{
    // Set just for the length of the call, so code reached from within the request can tell
    // through IsPulling that this block asked.
    pulling_ = true;
    DesEvent* none = nullptr;
    in.RequestFromPeers(none);
    pulling_ = false;
}
