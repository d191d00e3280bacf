// The Infinite Server at run time: no capacity, so the input is never blocked and the block
// never pulls from upstream. A downstream pull takes the pending entity at the peek cursor,
// which downstream peeks may have moved.
//
// Parameters: 0 ServiceTimeFrom, 1 ServiceTime (tunable), 2 EventPriority, 3 EnableTOPort,
// 4 to 9 the statistic switches.
#pragma once

#include "blocks/BasicServerExecBlock.h"

class InfiniteServerExecBlock : public BasicServerExecBlock {
public:
    InfiniteServerExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                            KRExecBlock* hostExecBlock);

protected:
    bool HasRoom() const override { return true; }
    void OnLeaving() override {}
    // A peek walk that went past the last pending entity leaves no entity at the cursor:
    // the first pending one leaves then.
    DesEvent* ChoosePending() const override;
};
