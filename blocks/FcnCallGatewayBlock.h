// What the two function-call gateways share: input 0 and output 0 carry function calls, the
// output with explicit enable and disable; the icon is the frame with a text at its centre.
#pragma once

#include "framework/HXGatewayBlock.h"

class FcnCallGatewayBlock : public HXGatewayBlock {
public:
    void InitOrCheckPreCompileData() override;
    void Draw(knWindow* window, const knRect& iconRect) override;

protected:
    // iconText: static.
    FcnCallGatewayBlock(const std::string& typeName, KRBlockContext* context, Kind kind,
                        bool directFeedthrough, const char* iconText);
    FcnCallGatewayBlock(const FcnCallGatewayBlock& other) = default;

private:
    const char* iconText_;
};
