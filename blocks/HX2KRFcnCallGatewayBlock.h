// "HX2KRFcnCallGateway": where a discrete-event function call leaves for a host function-call
// subsystem outside the region. Its host execution object passes each call on to the subgraph
// block's function-call output for this gateway; its exec block, an
// HX2KRFcnCallGatewayExecBlock, only disposes of the discrete-event trigger that follows.
#pragma once

#include "blocks/FcnCallGatewayBlock.h"

class HX2KRFcnCallGatewayBlock : public FcnCallGatewayBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    HX2KRFcnCallGatewayBlock(const std::string& typeName, KRBlockContext* context);
    HX2KRFcnCallGatewayBlock(const HX2KRFcnCallGatewayBlock& other) = default;

    KRBlock* Copy() const override;
    // An HX2KRFcnCallGatewayKRExecBlock without a peer until the exec block is made.
    KRExecBlock* CreateExecutionBlock() override;
    HXExecBlock* CreateGatewayExecBlock(KRBlock* peer, int port) override;
};
