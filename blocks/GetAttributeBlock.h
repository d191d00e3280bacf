// The Get Attribute block on the host: output k (1 to 32, "Ak") carries the k-th named
// attribute of each departing entity and is shown exactly for a named attribute; output 0
// "#d" is shown by its switch. Its dialog controller is "Halvex.GetAttribute".
#pragma once

#include "blocks/AttributeBlock.h"

class GetAttributeBlock : public AttributeBlock {
public:
    enum Param {
        kAttributeName = 0,
        kAttributeMissing = 1,
        kAttributeDefaultValue = 2,
        kAttributeTreatAsVector = 3,
        kAttributeSendTiming = 4,
        kStatNumberDeparted = 5,
        kEvaluatedDefaultAttributeValue = 6,
    };
    static const EnumStrs& SendTimingOptions();  // "After entity departure" 1, "Before ..." 0

    GetAttributeBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    const char* getDialogController() const override;
    void InitOrCheckPreCompileData() override;
    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override;
    // Besides the shared list checks: a default value without elements for an attribute not
    // in mode "Error", which would output its element 0.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
