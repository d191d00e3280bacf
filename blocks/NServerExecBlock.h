// The N-Server at run time: up to N entities in service plus pending; while there are N, the
// input is blocked. A completion or a departure that finds the block full schedules a pull
// from upstream (priority -1, at the same time), so the freed place is filled at once. A
// downstream pull takes the first pending entity.
//
// Parameters: 0 NumberOfServers (read at every room test), 1 ServiceTimeFrom, 2 ServiceTime
// (tunable), 3 EventPriority, 4 EnableTOPort, 5 to 10 the statistic switches.
#pragma once

#include "blocks/BasicServerExecBlock.h"
#include "blocks/EntityBlockSupport.h"

class NServerExecBlock : public BasicServerExecBlock {
public:
    NServerExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                     KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

protected:
    // N greater than the number in the block; an infinite N always has room, a NaN N never.
    bool HasRoom() const override;
    void OnLeaving() override;
    DesEvent* ChoosePending() const override { return Pending().Front(); }

private:
    EventResult PullFromUpstream(DesEvent* event);

    UpstreamPull pull_;  // its event is named "ServiceCompletion" too
    double servers_ = 0.0;  // N; not tunable, so read once
};
