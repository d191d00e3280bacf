// The FIFO Queue at run time: arrivals are stored behind the entities already there (or pass
// straight through an empty queue whose downstream block is free); the oldest leaves first.
#pragma once

#include "blocks/BasicQueueExecBlock.h"

class FIFOQueueExecBlock : public BasicQueueExecBlock {
public:
    using BasicQueueExecBlock::BasicQueueExecBlock;

    DesEvent* GetHeadEvent() override;
    // A delivery into a full queue is refused: the answer is blocked and the sender keeps
    // the event.
    bool Receive(DesEvent*& event, int port) override;
};
