#include "blocks/EntityBlockSupport.h"

#include "core/DesEntity.h"
#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"

#include <limits>

namespace {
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

PeekResult PeekStore(EventQueue& store, int mode)
{
    if (store.GetCount() == 0)
        return PeekResult::Empty();
    const bool more = store.GetCount() > 1;
    switch (mode) {
    case kPeekFirst:
        store.RefreshCache();
        return {store.GetPeekEvent(), more};
    case kPeekNext:
        store.StepPeekCursor();
        return {store.GetPeekEvent(), more};
    case kPeekRewind:
        store.RefreshCache();
        return PeekResult::Empty();
    default:
        return PeekResult::Empty();
    }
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

DesEvent* StartService(HXExecBlock& block, DesEvent*& carrier, double serviceTime,
                       std::int32_t priority, EventCallback* completion)
{
    DesEntity* entity = carrier->GetEntity();
    StartArrivalTimer(block, *carrier);
    carrier->SetEntity(nullptr);
    delete carrier;
    carrier = nullptr;
    const double now = block.GetSubgraph()->GetCurrentTime();
    return block.ScheduleEventAt(now + serviceTime, priority, completion, entity);
}

void UpstreamPull::Schedule(HXExecBlock& block)
{
    block.ScheduleEventNow(kPriority, &callback_, nullptr);
}

void UpstreamPull::RequestFrom(DesInport& in)
{
    pulling_ = true;
    DesEvent* none = nullptr;
    in.RequestFromPeers(none);
    pulling_ = false;
}
