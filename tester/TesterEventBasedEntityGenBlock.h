// Tester Event-Based Entity Generator on the host: signal input 0 (labelled by the update
// type: "ts", "tr", "vc"; none for a function call), entity output "OUT", statistic output
// "#d" shown by its switch. Input 0 is a plain double input whatever the update type.
#pragma once

#include "tester/TesterBlock.h"

class TesterEventBasedEntityGenBlock : public TesterBlock {
public:
    enum Param {
        kGenerateEntitiesUpon = 0,
        kSignalEdgeType = 1,
        kSpecifyEventPriority = 2,
        kEventPriority = 3,
        kStatNumberDeparted = 4,
    };

    TesterEventBasedEntityGenBlock(const std::string& typeName, KRBlockContext* context);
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
