// The FIFO Queue on the host.
#pragma once

#include "blocks/BasicQueueBlock.h"

// Supplies the host-side hooks of a queue block. Construction is inherited from BasicQueueBlock,
// and the parameter list comes from a static function, so it can be built without a block.
class FIFOQueueBlock : public BasicQueueBlock {
public:
    using BasicQueueBlock::BasicQueueBlock;
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    HXExecBlock* CreateExecBlock() override;
};
