// Tester N-Server at run time: up to N entities in service plus pending; while there are N, the
// input is blocked. Each arrival's service time is pulled from input 0 "t" and its
// "ServiceCompletion" event, carrying the entity, gets the EventPriority parameter. A finished
// entity that finds downstream blocked, or is refused by it, becomes pending and leaves when
// downstream pulls (the first pending one). A completion or a departure that finds the block full
// schedules a pull from upstream at the same time, priority -1; that event is named
// "ServiceCompletion" too.
//
// Ports: entity input "IN" and output "OUT"; statistic outputs 0 "#d", 1 "#n" (in service plus
// pending), 2 "#pe" (the number pending, a state), 3 "#to" (never counts: nothing times out).
// Parameters: 0 NumberOfServers, 1 EventPriority, 2 EnableTOPort, 3 to 6 the statistic switches.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/EntityBlockSupport.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class RequestInportPolicy;

class TesterNServerExecBlock : public HXExecBlock {
public:
    TesterNServerExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                           KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

    std::size_t GetNumberInService() const { return inService_->GetCount(); }
    std::size_t GetNumberPending() const { return pending_->GetCount(); }

private:
    // N greater than the number in the block; an infinite N always has room, a NaN N never.
    bool HasRoom() const;
    void PullIfFull();
    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    EventResult CompleteService(DesEvent* event);
    EventResult PullFromUpstream(DesEvent* event);
    // False, with the event still the block's, when downstream refuses it.
    bool Depart(DesEvent*& event);
    void PublishPending();

    double servers_ = 0.0;       // N; not tunable, so read once
    std::int32_t priority_ = 0;  // of completions; likewise
    EventCallback completion_;   // "ServiceCompletion"
    UpstreamPull pull_;          // "ServiceCompletion" as well
    boost::shared_ptr<RequestInportPolicy> serviceTime_;  // input "t"
    BlockStatistic departed_;       // "#d"
    BlockStatistic numberInBlock_;  // "#n"
    BlockStatistic numberPending_;  // "#pe"
    BlockStatistic timedOut_;       // "#to"
    DesInport in_;
    DesOutport out_;
    boost::shared_ptr<EventQueue> inService_;  // completion events, owned by the calendar
    boost::shared_ptr<EventQueue> pending_;    // owns the events of the pending entities
};
