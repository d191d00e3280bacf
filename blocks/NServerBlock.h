// The N-Server on the host. It makes no exec block itself: the exec graph's builder makes
// one by type name ("NServer") with the parameter set of the block's dialog, and the
// generated executable does the same from the same list.
#pragma once

#include "blocks/BasicServerBlock.h"

class NServerBlock : public BasicServerBlock {
public:
    static constexpr int kNumberOfServers = 0;

    NServerBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void SetDefaultDialogValues() override;
};
