// The run-time side of a queue: a store of entities up to the Capacity parameter that never
// pushes a stored entity. Stored entities leave only when the downstream block pulls; leaving
// the full state schedules one "EntityRequest" pull upstream (priority -1, at the same time).
// The concrete queue decides how an arrival is taken and which stored entity leaves next.
//
// Ports: entity input "IN" (blocked while the store is full) and output "OUT"; statistic
// outputs 0 "#d", 1 "#n", 2 "w", 3 "len", 4 "#to" (never counts: nothing times out).
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/EntityBlockSupport.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class BasicQueueExecBlock : public HXExecBlock {
public:
    // Parameters: 0 Capacity, 1 EnableTOPort, 2 to 6 the statistic switches.
    BasicQueueExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                        KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

    // The event whose entity leaves next; null when the store is empty.
    virtual DesEvent* GetHeadEvent() = 0;
    // Takes an arriving event; true: the input is blocked now.
    virtual bool Receive(DesEvent*& event, int port) = 0;

    // A NaN capacity leaves no room.
    bool HasRoom() const;
    const EventQueue& GetStore() const { return *store_; }

protected:
    double Now() const;
    bool IsStoreEmpty() const { return store_->GetCount() == 0; }
    // Passes an arrival that found the store empty and downstream free straight on, wait 0;
    // false, with the event left to the caller, when downstream refused it after all.
    bool PassThrough(DesEvent*& event);
    // Stores an arrival; false, with the event left to the sender, when the store is full.
    bool Store(DesEvent*& event);
    bool IsDownstreamBlocked() const { return downstreamBlocked_; }

private:
    bool IsBlocked(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    EventResult PullFromUpstream(DesEvent* event);
    double NumberStored() const { return static_cast<double>(store_->GetCount()); }

    bool asking_ = false;             // asking downstream whether it is blocked
    bool passing_ = false;            // passing an arrival straight through
    bool downstreamBlocked_ = false;  // downstream's last answer
    // Capacity: not tunable, so read once; a parameter read costs a type check.
    double capacity_ = 0.0;
    boost::shared_ptr<EventQueue> store_;  // owns the stored events
    BlockStatistic departed_;      // "#d"
    BlockStatistic numberInQueue_; // "#n"
    BlockStatistic averageWait_;   // "w"
    BlockStatistic queueLength_;   // "len"
    UpstreamPull pull_;            // "EntityRequest"
    BlockStatistic timedOut_;      // "#to"
    DesOutport out_;
    DesInport in_;
};
