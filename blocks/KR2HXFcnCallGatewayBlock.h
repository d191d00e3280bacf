// "KR2HXFcnCallGateway": where a host function call enters a discrete-event region. Its host
// execution object is a plain function-call one; its exec block a
// KR2HXFcnCallGatewayExecBlock.
#pragma once

#include "blocks/FcnCallGatewayBlock.h"

class KR2HXFcnCallGatewayBlock : public FcnCallGatewayBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    KR2HXFcnCallGatewayBlock(const std::string& typeName, KRBlockContext* context);
    KR2HXFcnCallGatewayBlock(const KR2HXFcnCallGatewayBlock& other) = default;

    KRBlock* Copy() const override;
    KRExecBlock* CreateExecutionBlock() override;
    HXExecBlock* CreateGatewayExecBlock(KRBlock* peer, int port) override;
};
