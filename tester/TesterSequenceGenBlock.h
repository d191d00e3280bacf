// Tester Sequence Generator on the host: one output, no inputs, the next element of the
// VectorOutputValues vector on each request.
#pragma once

#include "tester/TesterBlock.h"

class TesterSequenceGenBlock : public TesterBlock {
public:
    enum Param { kVectorOutputValues = 0 };

    TesterSequenceGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    // The sequence as a staircase; no plot before the dialog first passed its check.
    void Draw(knWindow* window, const knRect& iconRect) override;
    // A real vector of at least one element.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
