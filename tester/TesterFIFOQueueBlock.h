// Tester FIFO Queue on the host: entity input "IN" and output "OUT", statistic outputs
// "#d", "#n", "#to" shown by their switches (EnableTOPort only enables the "#to" switch).
#pragma once

#include "tester/TesterBlock.h"

class TesterFIFOQueueBlock : public TesterBlock {
public:
    enum Param {
        kCapacity = 0,
        kEnableTOPort = 1,
        kStatNumberDeparted = 2,
        kStatNumberInBlock = 3,
        kStatNumberTimedout = 4,
    };

    TesterFIFOQueueBlock(const std::string& typeName, KRBlockContext* context);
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
