// The Infinite Server on the host.
#pragma once

#include "blocks/BasicServerBlock.h"

class InfiniteServerBlock : public BasicServerBlock {
public:
    InfiniteServerBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the server's parameter set.
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void CheckParams(const EvaluatedParamList& params) override;
    HXExecBlock* CreateExecBlock() override;
};
