// The exec context of host simulation: every question an exec block asks of its environment is
// answered from the host's live model, through the host execution object the block was made
// with. It keeps no state, so one process-wide instance serves every block of every run.
#pragma once

#include "core/HXExecContext.h"

#include <string>

class HXBlockParamDefList;

class HXExecSimulationContext : public HXExecContext {
public:
    // Created on first use and never destroyed: exec blocks may outlive any owner.
    static HXExecSimulationContext& GetInstance();

    // Ports and names
    int GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex) override;
    int GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex) override;
    int GetNumEntityInports(HXExecBlock* block) override;
    int GetNumEntityOutports(HXExecBlock* block) override;
    int GetNumSignalInports(HXExecBlock* block) override;
    int GetNumSignalOutports(HXExecBlock* block) override;
    std::string GetBlockName(HXExecBlock* block) override;

    // The block's evaluated dialog; the caller owns the set.
    HXBlockParams* CreateBlockParamsFromDialog(KRPrmDescList* descriptors,
                                               HXBlock* block) override;

    // Connections found in the host's model; a port connected once stays as it is.
    void ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index) override;
    void ConnectEntityInport(HXExecBlock* block, DesInport* port, int index) override;
    void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) override;
    void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) override;
    // The host's signal buffers, null where it has none; an index beyond the block's ports
    // raises "HalvexDDv2:BlockError".
    double* GetInputSignal(HXExecBlock* block, int index) override;
    double* GetOutputSignal(HXExecBlock* block, int index) override;

    ExecEnvironment GetExecEnvironment() override;
    // Raises a host diagnostic naming the block; never returns.
    [[noreturn]] void ReportRuntimeError(HXExecBlock* block, const std::string& identifier,
                                         const std::string& message) override;
    bool IsInteractive() override;

private:
    HXExecSimulationContext() = default;
};

// The definition list of the block type whose parameter sets are built by type name: the
// N-Server's for "NServer", null for every other name. The caller owns the list.
HXBlockParamDefList* GetBlockParamDefList(const std::string& typeName);
