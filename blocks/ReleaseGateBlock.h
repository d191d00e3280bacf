// The Release Gate on the host: input 0 labelled by the event that opens the gate ("ts",
// "tr", "vc" or "fcn"; a function-call input when the gate opens upon function calls),
// statistic output 0 "#d" shown by its switch, entity input "IN" and output "OUT".
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class ReleaseGateBlock : public HXBlock {
public:
    enum Param {
        kOpenGateUpon = 0,
        kSignalEdgeType = 1,
        kSpecifyEventPriority = 2,
        kEventPriority = 3,
        kStatNumberDeparted = 4,
    };
    enum OpenGateUpon { kSampleTimeHit = 0, kTrigger = 1, kValueChange = 2, kFunctionCall = 3 };

    ReleaseGateBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    void InitOrCheckPreCompileData() override;
    // A host object that can be called: the input may carry function calls.
    KRExecBlock* CreateExecutionBlock() override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
