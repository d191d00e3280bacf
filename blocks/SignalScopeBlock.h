// The Signal Scope on the host: input "in", output "#c" shown when StatNumberArrived is not
// "Off". The figure is the host environment's: "hx_scope_support" checks the dialog (the
// library checks nothing itself) and the exec block hands "hx_scope" the points.
#pragma once

#include "blocks/SignalScopeParams.h"

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class SignalScopeBlock : public HXBlock, public SignalScopeParams {
public:
    SignalScopeBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the scope's parameter set.
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // Raises the diagnostic of "hx_scope_support" when it has items.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    // Given the block's path and whether its compile subgraph found figure windows shown.
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;

private:
    // The limit is asked for only when the data are "Limited".
    void ShowDataPointsLimit();
};
