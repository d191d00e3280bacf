// The exec context of a generated executable. There is no host model: logical and graphical
// port indexes coincide, parameter sets are read from the generated parameter texts, entity
// connections come from the block's run-time engine (its tables) and signal ports sit on the
// storage the generated code registered with that engine. Run-time errors are dropped, so a
// block carries on with its own fallback. No state: one process-wide instance.
#pragma once

#include "core/HXExecContext.h"

class HXExecXRUNContext final : public HXExecContext {
public:
    // Made on first use and never destroyed: exec blocks may outlive any owner.
    static HXExecXRUNContext& GetInstance();

    int GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex) override;
    int GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex) override;
    int GetNumEntityInports(HXExecBlock* block) override;   // 0
    int GetNumEntityOutports(HXExecBlock* block) override;  // 0
    int GetNumSignalInports(HXExecBlock* block) override;   // 0
    int GetNumSignalOutports(HXExecBlock* block) override;  // 0
    // A stand-in: the engine names every block from its node.
    std::string GetBlockName(HXExecBlock* block) override;

    // One parameter per definition, text i read by the definition's kind; tunable (with the
    // next run-time index) unless the definition is not a run-time parameter. The caller owns
    // the set. A count of texts other than of definitions, and a kind that has no text form,
    // raise "Halvex:XrunParameterMismatch"; a text that does not read raises the extractor's
    // error.
    HXBlockParams* CreateBlockParamsFromStrings(HXBlockParamDefList* definitions,
                                                const std::vector<std::string>& texts) override;

    // From the engine's tables; without a peer a port is connected to nothing.
    void ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index) override;
    void ConnectEntityInport(HXExecBlock* block, DesInport* port, int index) override;
    // To the port record of (block handle, index); without one the port stays unconnected.
    void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) override;
    void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) override;
    // The connected port's buffer, else the record's; null when there is neither.
    double* GetInputSignal(HXExecBlock* block, int index) override;
    double* GetOutputSignal(HXExecBlock* block, int index) override;

    ExecEnvironment GetExecEnvironment() override;  // the generated executable
    void ReportRuntimeError(HXExecBlock* block, const std::string& identifier,
                            const std::string& message) override;  // dropped
    bool IsInteractive() override;                                  // false

private:
    HXExecXRUNContext() = default;
};
