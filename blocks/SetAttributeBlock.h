// The Set Attribute block on the host: input k (0 to 31, "A" k+1) carries the value of the
// (k+1)-th named attribute when that value comes from a signal, and is shown exactly then;
// output 0 "#d" is shown by its switch. Its dialog controller is "Halvex.SetAttribute".
#pragma once

#include "blocks/AttributeBlock.h"

class SetAttributeBlock : public AttributeBlock {
public:
    enum Param {
        kAttributeName = 0,
        kAttributeFrom = 1,
        kAttributeValue = 2,
        kAttributeTreatAsVector = 3,
        kAttributeCreate = 4,
        kStatNumberDeparted = 5,
        kEvaluatedAttributeValue = 6,
    };
    enum Source { kFromDialog = 0, kFromSignalPort = 1 };
    static const EnumStrs& SourceOptions();  // "Dialog" 0, "Signal port" 1

    SetAttributeBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    const char* getDialogController() const override;
    void InitOrCheckPreCompileData() override;
    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override;
    // Besides the shared list checks: a dialog value without elements for an attribute whose
    // value comes from the dialog, which would write its element 0.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;

private:
    std::vector<unsigned int> Sources() const;  // of the dialog text
};
