// Tester Multiple Ports: a block whose numbers of signal and entity ports follow its dialog,
// for testing port layout and lines at edit time. It never executes: building an exec graph
// that holds it is refused.
#pragma once

#include "tester/TesterBlock.h"

class TesterVarNumPortsBlock : public TesterBlock {
public:
    enum Param {
        kNumSignalInputPorts = 0,
        kNumSignalOutputPorts = 1,
        kNumEntityInputPorts = 2,
        kNumEntityOutputPorts = 3,
    };
    // Registered signal ports on each side; as many are shown as the dialog says.
    static constexpr int kMaxSignalPorts = 32;
    // Every entity port is a host object of its own, so the count is bounded.
    static constexpr int kMaxEntityPorts = 1024;

    TesterVarNumPortsBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    // Ports labelled SI0.., SO0.., EI0.., EO0..; none before the dialog first passed its check.
    void Draw(knWindow* window, const knRect& iconRect) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    // Raises "Halvex:BlockDoesNotExecute".
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
