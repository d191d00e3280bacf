// The Event-Based Entity Generator at run time. Each signal-based event (or function call) on
// input 0 runs "EntityGeneration": at priority -2, or at the EventPriority parameter when
// SpecifyEventPriority is on. A generation makes a blank entity and pushes it out of
// "entOut"; when downstream is blocked the entity waits in the pending store until downstream
// pulls it, and generations meanwhile make nothing. With AllowBlocking off a blocked output
// is a run-time error, raised once the entity is stored.
//
// Statistic outputs: 0 "#d" departures, 1 "pe" entity pending, 2 "w" mean time between
// departures (the interval before the first departure never counts).
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class EventBasedEntityGenExecBlock : public HXExecBlock {
public:
    EventBasedEntityGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                 KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

    bool IsHoldingEntity() const { return pending_->GetCount() > 0; }

private:
    EventResult GenerateEntity(DesEvent* event);
    // Delivers with the statistics of a departure; false, with the event left here and
    // nothing counted, when downstream refused it.
    bool Depart(DesEvent*& event);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    double Now() const;

    EventCallback generation_;        // "EntityGeneration"
    BlockStatistic departed_;         // "#d"
    BlockStatistic pendingPresent_;   // "pe"
    BlockStatistic averageInterval_;  // "w"
    DesOutport out_;                  // "entOut"
    boost::shared_ptr<EventQueue> pending_;  // owns the one held entity's event
    bool allowBlocking_ = true;       // not tunable, so read once
    double lastDeparture_ = 0.0;
};
