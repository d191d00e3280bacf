/*
 * Resolves the logical outputs to graphical port indexes once, in the constructor, and has each
 * host callback loop over that stored list.
 */
#include "blocks/EntityFcnCallKRExecBlock.h"

#include <korrin/block/kr_block.h>

EntityFcnCallKRExecBlock::EntityFcnCallKRExecBlock(const KRBlock& block,
                                                   const std::vector<int>& logicalOutputs)
    : taskIndex_(block.getTaskIndex())
{
    for (int logical : logicalOutputs) {
        const int port = block.getGrOutPortIdxFromLogicalOutPortIdx(logical);
        // A negative index means the output has no port; dropping it here lets the loops below
        // pass on every stored index unchecked.
        if (port >= 0)
            ports_.push_back(static_cast<unsigned int>(port));
    }
}

void EntityFcnCallKRExecBlock::Start()
{
    for (unsigned int port : ports_)
        startFcnCallAtOutputPort(static_cast<int>(port));
}

void EntityFcnCallKRExecBlock::Initialize()
{
    for (unsigned int port : ports_)
        initializeFcnCallAtOutputPort(static_cast<int>(port), firstTime_);
    // Cleared after the loop, not inside it, so that with two ports both receive 1 on the first
    // call and 0 later.
    firstTime_ = 0;
}

void EntityFcnCallKRExecBlock::Enable()
{
    for (unsigned int port : ports_)
        enableFcnCallAtOutputPort(static_cast<int>(port), taskIndex_);
}

void EntityFcnCallKRExecBlock::Disable()
{
    for (unsigned int port : ports_)
        disableFcnCallAtOutputPort(static_cast<int>(port), taskIndex_);
}
