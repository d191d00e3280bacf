// How an exec block reaches its environment: host simulation or the generated executable.
// This is the part of the interface the engine and the ports need; the policy factories,
// parameter sets and error reporting join it with the classes they make.
#pragma once

#include <string>

class DesInport;
class DesOutport;
class DesSignalInport;
class DesSignalOutport;
class HXExecBlock;

class HXExecContext {
public:
    virtual ~HXExecContext() = default;

    // Negative: the logical port is not shown on the block.
    virtual int GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex) = 0;
    virtual int GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex) = 0;
    virtual int GetNumEntityInports(HXExecBlock* block) = 0;
    virtual int GetNumEntityOutports(HXExecBlock* block) = 0;
    virtual int GetNumSignalInports(HXExecBlock* block) = 0;
    virtual int GetNumSignalOutports(HXExecBlock* block) = 0;
    virtual std::string GetBlockName(HXExecBlock* block) = 0;

    virtual void ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index) = 0;
    virtual void ConnectEntityInport(HXExecBlock* block, DesInport* port, int index) = 0;
    // index: the port's graphical index.
    virtual void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) = 0;
    virtual void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) = 0;
    // The environment's value buffer of a signal port; null when it has none.
    virtual double* GetInputSignal(HXExecBlock* block, int index) = 0;
    virtual double* GetOutputSignal(HXExecBlock* block, int index) = 0;
};
