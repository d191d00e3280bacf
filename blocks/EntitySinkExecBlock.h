// The Entity Sink at run time: destroys every entity delivered to "entIn" and counts it on
// statistic output 0 "#a". With its path closed (parameter 0 PathOpen off) it answers every
// upstream question as blocked; an entity delivered without asking is still destroyed and
// counted. Schedules no events.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesInport.h"
#include "core/HXExecBlock.h"

class EntitySinkExecBlock : public HXExecBlock {
public:
    // Parameters: 0 PathOpen, 1 StatNumberArrived.
    EntitySinkExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                        KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    // A closed path hides "#a" on the block: the count is then kept without a port.
    void CreatePolicies(KRBlock* hostBlock) override;

    double GetNumberArrived() const { return arrived_.GetValue(); }

private:
    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);

    DesInport in_;             // "entIn"
    BlockStatistic arrived_;   // "#a"
    bool pathOpen_ = true;     // not tunable, so read once
};
