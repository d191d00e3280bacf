// The Initial Value block on the host: signal input 0 and output 0, no labels. Its one
// parameter is a real scalar, as one value travels on its signal.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class InitialValueBlock : public HXBlock {
public:
    enum Param { kInitialValue = 0 };

    InitialValueBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the block's parameter set.
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    // NaN passes; complex values, empty ones and more than one element do not.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
