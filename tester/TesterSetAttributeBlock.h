// Tester Set Attribute on the host: entities pass from "IN" to "OUT"; input 0 "A1" (always
// shown) gives the value written into the attribute AttributeName of each, its dims and
// complexity left to propagation; output 0 "#d" is shown by its switch.
#pragma once

#include "tester/TesterBlock.h"

class TesterSetAttributeBlock : public TesterBlock {
public:
    enum Param { kAttributeName = 0, kStatNumberDeparted = 1 };

    TesterSetAttributeBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void InitOrCheckPreCompileData() override;
    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
