// The Enabled Gate on the host: enable input 0 "en", statistic output 0 "#d" shown by its
// switch, entity input "IN" and output "OUT".
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class EnabledGateBlock : public HXBlock {
public:
    enum Param { kSpecifyEventPriority = 0, kEventPriority = 1, kStatNumberDeparted = 2 };

    EnabledGateBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
