// "HX2KRGateway" ("HX to KR"): where a discrete-event signal leaves for the host. Its input
// does not feed through; its exec block is an HX2KRDataGatewayExecBlock.
#pragma once

#include "blocks/DataGatewayBlock.h"

class HX2KRDataGatewayBlock : public DataGatewayBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    HX2KRDataGatewayBlock(const std::string& typeName, KRBlockContext* context);
    HX2KRDataGatewayBlock(const HX2KRDataGatewayBlock& other) = default;

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    HXExecBlock* CreateGatewayExecBlock(KRBlock* peer, int port) override;
    // Generated code copies the input into the subgraph block's output.
    void GNXCG(knGNXBlock* codeBlock) override;
};
