// Tester N-Server on the host: entity input "IN" and output "OUT", service-time input 0 "t"
// always shown, statistic outputs "#d", "#n", "#pe", "#to" shown by their switches.
#pragma once

#include "tester/TesterBlock.h"

class TesterNServerBlock : public TesterBlock {
public:
    enum Param {
        kNumberOfServers = 0,
        kEventPriority = 1,
        kEnableTOPort = 2,
        kStatNumberDeparted = 3,
        kStatNumberInBlock = 4,
        kStatNumberPending = 5,
        kStatNumberTimedout = 6,
    };

    TesterNServerBlock(const std::string& typeName, KRBlockContext* context);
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
