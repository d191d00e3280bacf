// Tester Event-Based Entity Generator at run time: each signal-based event at input 0 makes
// one blank entity in an "EntityGeneration" event (priority -2, or EventPriority when the
// switch asks for it) and pushes it out at once. It has no pending store: a blocked or refused
// output deletes the entity and ends the run with "OUT port blocking not allowed".
//
// Ports: signal input 0, entity output "entOut" (a pull finds nothing), statistic output 0
// "#d". Parameters: 0 GenerateEntitiesUpon, 1 SignalEdgeType, 2 SpecifyEventPriority,
// 3 EventPriority, 4 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class ReactiveInportPolicy;

class TesterEventBasedEntityGenExecBlock : public HXExecBlock {
public:
    TesterEventBasedEntityGenExecBlock(HXExecContext* context,
                                       boost::shared_ptr<HXBlockParams> params,
                                       KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult GenerateEntity(DesEvent* event);
    PeekResult PeekPending(int& mode, int port);

    EventCallback generation_;                     // "EntityGeneration"
    boost::shared_ptr<ReactiveInportPolicy> trigger_;  // input 0
    BlockStatistic departed_;                      // "#d"
    DesOutport out_;                               // "entOut"
};
