// The Signal Scope on the host: input "in", output "#c" shown when StatNumberArrived is not
// "Off". The figure is the host environment's: "hx_scope_support" checks the dialog (the
// library checks nothing itself) and the exec block hands "hx_scope" the points.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class SignalScopeBlock : public HXBlock {
public:
    enum Param {
        kPlotType = 0,
        kXInputOptionSignal = 1,
        kOpenScopeAtSimStart = 2,
        kXMax = 3,
        kXMin = 4,
        kXLimitExceededOption = 5,
        kYMax = 6,
        kYMin = 7,
        kYLimitExceededOption = 8,
        kAxisGrid = 9,
        kTitle = 10,
        kXLabel = 11,
        kYLabel = 12,
        kPositionFigure = 13,
        kShowCountPlotted = 14,
        kDataStoreOption = 15,
        kDataPointsLimit = 16,
        kStatNumberArrived = 17,
        kLineDisables = 18,
        kLineColors = 19,
        kLineStyles = 20,
        kLineMarkers = 21,
        kShowToolbar = 22,
    };
    // Option values of the popups the block's own code reads.
    enum XInputOption { kXFromEventTime = 0, kXFromIndex = 1 };
    enum LimitExceededOption { kStretchLimits = 0, kKeepLimits = 1, kShiftLimits = 2 };
    enum DataStoreOption { kStoreDisabled = 0, kStoreUnlimited = 1, kStoreLimited = 2 };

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
