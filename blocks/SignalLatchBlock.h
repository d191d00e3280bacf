// The Signal Latch on the host: inputs 0 write trigger ("wts", "wtr", "wvc"), 1 read trigger
// ("rts", "rtr", "rvc"; hidden when every write also reads), 2 data "in"; outputs "st",
// "mem", "out" shown by their report switches.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class SignalLatchBlock : public HXBlock {
public:
    enum Param {
        kInitValue = 0,
        kWriteUpon = 1,  // update codes of the reactive inputs
        kWriteSignalDir = 2,
        kWriteEventPriorityOpt = 3,
        kWriteEventPriority = 4,
        kReadUpon = 5,  // the same, or kReadUponWrite
        kReadSignalDir = 6,
        kReadEventPriorityOpt = 7,
        kReadEventPriority = 8,
        kReportState = 9,
        kReportMemUponWrite = 10,
        kReportMemUponRead = 11,
    };
    // ReadUpon "Write to memory event": every write reads at once.
    static constexpr int kReadUponWrite = 3;

    SignalLatchBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the block's parameter set.
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // The priorities are checked whatever their switches say.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;

private:
    void ShowReadParams();
};
