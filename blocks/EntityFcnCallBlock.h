// The Entity-Based Function-Call Event Generator on the host: entity input "IN", output
// "OUT", and function-call output 0 "f1", whose host execution object makes the calls. No
// dialog parameters.
#pragma once

#include "framework/HXBlock.h"

class EntityFcnCallBlock : public HXBlock {
public:
    EntityFcnCallBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    void SetDefaultDialogValues() override;
    // Output 0 carries function calls, enabled and disabled explicitly.
    void InitOrCheckPreCompileData() override;
    KRExecBlock* CreateExecutionBlock() override;
    HXExecBlock* CreateExecBlock() override;
};
