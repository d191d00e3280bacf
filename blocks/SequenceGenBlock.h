// The Sequence Generator on the host: one signal output, no label, no inputs; the icon plots
// the evaluated sequence as a staircase.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class SequenceGenBlock : public HXBlock {
public:
    enum Param { kVectorOutputValues = 0, kFormOutputOpt = 1 };
    // What follows the last element.
    enum FormOutput { kCyclicRepetition = 0, kHoldFinalValue = 1, kSetToInfinity = 2, kSetToZero = 3 };

    SequenceGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    // A non-empty real vector, row or column.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
