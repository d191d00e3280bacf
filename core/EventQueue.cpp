#include "core/EventQueue.h"

#include <algorithm>

EventQueue::EventQueue(double capacity) : capacity_(capacity), peek_(events_.end())
{
}

std::size_t EventQueue::Push(DesEvent* event)
{
    if (!(capacity_ > static_cast<double>(events_.size())))
        return events_.size();
    if (spare_.empty()) {
        events_.push_back(event);
    } else {
        spare_.front() = event;
        events_.splice(events_.end(), spare_, spare_.begin());
    }
    RefreshCache();
    return events_.size();
}

DesEvent* EventQueue::Front() const
{
    return events_.empty() ? nullptr : events_.front();
}

DesEvent* EventQueue::PopFront()
{
    if (events_.empty())
        return nullptr;
    DesEvent* event = events_.front();
    Retire(events_.begin());
    RefreshCache();
    return event;
}

bool EventQueue::Remove(const DesEvent* event)
{
    auto at = std::find(events_.begin(), events_.end(), event);
    if (at == events_.end())
        return false;
    Retire(at);
    RefreshCache();
    return true;
}

EventQueue::Position EventQueue::Find(const DesEvent* event) const
{
    return std::find(events_.begin(), events_.end(), event);
}

void EventQueue::StepPeekCursor()
{
    if (peekRemaining_ == 0)
        return;
    ++peek_;
    --peekRemaining_;
}

void EventQueue::RefreshCache()
{
    peek_ = events_.begin();
    peekRemaining_ = events_.size();
}
