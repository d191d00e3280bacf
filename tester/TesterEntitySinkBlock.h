// Tester Entity Sink on the host: the library sink's dialog and ports ("IN", output 0 "#a"
// shown by its switch while the path is open) on the tester base.
#pragma once

#include "tester/TesterBlock.h"

class TesterEntitySinkBlock : public TesterBlock {
public:
    TesterEntitySinkBlock(const std::string& typeName, KRBlockContext* context);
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
