// "KR2HXGateway" ("KR To HX"): where a host signal enters a discrete-event region. Its input
// feeds through directly; its exec block is a KR2HXDataGatewayExecBlock.
#pragma once

#include "blocks/DataGatewayBlock.h"

class KR2HXDataGatewayBlock : public DataGatewayBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    KR2HXDataGatewayBlock(const std::string& typeName, KRBlockContext* context);
    KR2HXDataGatewayBlock(const KR2HXDataGatewayBlock& other) = default;

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    HXExecBlock* CreateGatewayExecBlock(KRBlock* peer, int port) override;
    // Nothing: the subgraph block's code copies the value in.
    void GNXCG(knGNXBlock*) override {}
};
