// Tester Get Attribute on the host: entities pass from "IN" to "OUT"; output 1 "A1" (always
// shown) carries the attribute AttributeName of each, its dims and complexity those of the
// attribute's signal elsewhere in the subgraph; output 0 "#d" is shown by its switch.
#pragma once

#include "tester/TesterBlock.h"

class TesterGetAttributeBlock : public TesterBlock {
public:
    enum Param {
        kAttributeName = 0,
        kAttributeMissing = 1,
        kAttributeDefaultValue = 2,
        kStatNumberDeparted = 3,
    };

    TesterGetAttributeBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    void InitOrCheckPreCompileData() override;
    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
