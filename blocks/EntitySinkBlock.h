// The Entity Sink on the host: one entity input "IN", output 0 "#a" shown when its
// statistic is on and the path is open. No parameter checks.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class EntitySinkBlock : public HXBlock {
public:
    enum Param { kPathOpen = 0, kStatNumberArrived = 1 };

    EntitySinkBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the sink's parameter set.
    static HXBlockParamDefList* CreateParamDefList();

    // What the library's and the tester's sink share: PathOpen and StatNumberArrived on tab 0,
    // the statistic popup shown only with an open path, "#a" shown by its switch while the
    // path is open.
    static void AddParamDefs(HXBlockParamDefList& list);
    static void ReactToDialog(HXBlock& block, int item);
    static void ShowOutputs(HXBlock& block, const HXBlockParams& params);
    static void SetDefaults(HXBlock& block);

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
