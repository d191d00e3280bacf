// The run-time side of a server: every arriving entity is served for the service time, then
// offered downstream; an entity that finds downstream blocked becomes pending and leaves when
// downstream pulls. Each arrival schedules one "ServiceCompletion" event with the block's
// priority, carrying the entity; the service time is read once per arrival, from the dialog or
// pulled from signal input 0 "t". Whether the input is ever blocked, and what a server does
// when it gains room, is the concrete server's.
//
// Ports: entity input "IN" and output "OUT"; statistic outputs 0 "#d", 1 "#n" (in service
// plus pending), 2 "pe", 3 "#pe", 4 "w" (time average of each departure's time in the block),
// 5 "#to" (never counts: nothing times out).
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/EntityBlockSupport.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class ControlPolicy;

class BasicServerExecBlock : public HXExecBlock {
public:
    // Where the server's parameters are: the service-time source (0 dialog, 1 port "t"), the
    // service time, the completion priority and the first of the six statistic switches.
    struct ParamLayout {
        int serviceTimeFrom;
        int serviceTime;
        int eventPriority;
        int firstStatistic;
    };

    BasicServerExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock, ParamLayout layout);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

    std::size_t GetNumberInService() const { return inService_->GetCount(); }
    std::size_t GetNumberPending() const { return pending_->GetCount(); }

protected:
    virtual bool HasRoom() const = 0;
    // Called when an entity is about to leave service or the block: a server that is full
    // then schedules its pull from upstream.
    virtual void OnLeaving() = 0;
    // The pending event a downstream pull takes.
    virtual DesEvent* ChoosePending() const = 0;

    double Now() const;
    const EventQueue& Pending() const { return *pending_; }
    DesInport& In() { return in_; }

private:
    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);
    EventResult CompleteService(DesEvent* event);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    void PublishPending();
    // Delivers an entity whose service is over, with the statistics of a departure; a pending
    // one's leaving rewinds the peek cursor. False, with the event left to the caller and
    // nothing counted, when downstream refused it.
    bool Depart(DesEvent*& event, bool wasPending);

    ParamLayout layout_;
    std::int32_t priority_ = 0;  // of completions; not tunable, so read once
    EventCallback completion_;                    // "ServiceCompletion"
    boost::shared_ptr<ControlPolicy> serviceTime_; // dialog or request input
    BlockStatistic departed_;        // "#d"
    BlockStatistic numberInBlock_;   // "#n"
    BlockStatistic pendingPresent_;  // "pe"
    BlockStatistic numberPending_;   // "#pe"
    BlockStatistic averageWait_;     // "w"
    BlockStatistic timedOut_;        // "#to"
    DesInport in_;
    DesOutport out_;
    boost::shared_ptr<EventQueue> inService_;  // completion events, owned by the calendar
    boost::shared_ptr<EventQueue> pending_;    // owns the events of the pending entities
};
