// The host execution object of an Entity-Based Function-Call Event Generator. The exec block's
// function-call output calls through it; the host's start, initialize, enable and disable
// (which reach it through the subgraph block) go on to whatever is connected to its
// function-call outputs.
#pragma once

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <vector>

class KRBlock;

class EntityFcnCallKRExecBlock : public KRFcnCallExecBlock {
public:
    // logicalOutputs: the block's function-call outputs; those not shown are skipped. The
    // task index is the block's, known from compilation on.
    EntityFcnCallKRExecBlock(const KRBlock& block, const std::vector<int>& logicalOutputs);

    void Start() override;
    // Only the first passes "first time" on.
    void Initialize() override;
    void Enable() override;
    void Disable() override;

private:
    std::vector<unsigned int> ports_;  // graphical indexes of the function-call outputs
    int firstTime_ = 1;
    int taskIndex_;
};
