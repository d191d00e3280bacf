// Tester FIFO Queue at run time. Every arrival is stored, up to the Capacity parameter; the head of
// the queue is offered downstream by a "HeadOfQueueChange" event at the same time, scheduled by an
// arrival into an empty store and by every departure, so an entity never leaves within its own
// arrival. A downstream pull takes the head at once. A departure from a full queue schedules an
// "EntityRequest" pull upstream first. Both events have priority -1 and carry no entity.
//
// Ports: entity input "IN" (blocked while full; a delivery into a full queue is refused and the
// sender keeps its event) and output "OUT" (a refused departure stays at the head); statistic
// outputs 0 "#d", 1 "#n", 2 "#to" (never counts: nothing times out). Parameters: 0 Capacity, 1
// EnableTOPort, 2 to 4 the statistic switches.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/EntityBlockSupport.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class TesterFIFOQueueExecBlock : public HXExecBlock {
public:
    TesterFIFOQueueExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                             KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

    // Capacity greater than the number stored; a NaN capacity never has room.
    bool HasRoom() const;
    const EventQueue& GetStore() const { return *store_; }

private:
    enum class PublishOrder { kDepartedFirst, kInQueueFirst };

    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    EventResult OfferHead(DesEvent* event);
    EventResult PullFromUpstream(DesEvent* event);
    // head: the store's first event.
    void Depart(DesEvent*& head, PublishOrder order);
    void ScheduleHeadChange();

    double capacity_ = 0.0;     // not tunable, so read once
    bool headRefused_ = false;  // downstream refused the head since the last head change
    UpstreamPull pull_;            // "EntityRequest"
    EventCallback headChange_;     // "HeadOfQueueChange"
    BlockStatistic departed_;      // "#d"
    BlockStatistic numberInQueue_; // "#n"
    BlockStatistic timedOut_;      // "#to"
    DesInport in_;
    DesOutport out_;
    boost::shared_ptr<EventQueue> store_;  // owns the stored events
};
