// Outputs written to a signal output port of the block. The policy makes the port, owns it
// and files it in its block's signal-output map under the port's graphical index; a port the
// block does not show (graphical index below zero) is left unfiled, is never connected and
// gets no host buffer.
#pragma once

#include "core/ExecEnvironment.h"
#include "core/OutputControlPolicy.h"

#include <memory>

class DesSignalOutport;
class EventCallback;
class ExecuteViaDirectUpdate;
class HXExecBlock;
class KrFcnCallExecInfo;

class OutputToPort : public OutputControlPolicy {
public:
    // environment: 0 the host variant of the port, 1 or 2 the executable one; any other
    // raises "Halvex:UnknownExecEnvironment".
    OutputToPort(HXExecBlock* owner, int logicalIndex,
                 boost::shared_ptr<ControlAlgorithm> algorithm, ExecEnvironment environment);
    ~OutputToPort() override;

    double GetValue(bool refresh) override;  // the port's buffer
    // Connection first, binding second.
    void Connect() override;

    DesSignalOutport* GetPort() const { return port_.get(); }
    HXExecBlock* GetOwner() const { return owner_; }
    int GetLogicalIndex() const { return logicalIndex_; }

private:
    std::unique_ptr<DesSignalOutport> port_;  // never null
    HXExecBlock* owner_;                      // not owned
    int logicalIndex_;                        // the block-side output number
};

// A statistic shown on a port: Publish writes the accumulator's value to the port, which
// notifies every destination.
class BlockStatisticOutportPolicy : public OutputToPort {
public:
    using OutputToPort::OutputToPort;

    std::vector<EventResult> Publish() override;
};

// A data gateway's output, always the host port variant. The gateway latches the host
// value into the port buffer, samples it into its ValueOnLine and publishes that.
class GatewayOutportPolicy : public BlockStatisticOutportPolicy {
public:
    GatewayOutportPolicy(HXExecBlock* owner, int logicalIndex);
};

// A function-call output: Publish runs whatever the host connected to the host block's
// function-call output, then triggers the discrete-event destinations with 0.
class FunctionCallOutportPolicy : public OutputToPort {
public:
    // hostOutputIndex and taskIndex are the host block's: the graphical index of the output
    // and the task its function calls run in. The owner's host exec block must be a host
    // function-call exec block; otherwise "Halvex:NoFunctionCallHost" is raised.
    FunctionCallOutportPolicy(HXExecBlock* owner, int logicalIndex, int hostOutputIndex,
                              int taskIndex);

    std::vector<EventResult> Publish() override;

private:
    FunctionCallOutportPolicy(KrFcnCallExecInfo* host, HXExecBlock* owner, int logicalIndex,
                              int hostOutputIndex, int taskIndex);

    KrFcnCallExecInfo* host_;  // not owned: the owner's host exec block
    int hostOutputIndex_;      // graphical index on the host block
    int taskIndex_;            // passed through to the host unchanged
};

// The source end of a pull: a request reaching the port runs the block's request callback at
// once; the callback computes the value and stores it with SetValue, which notifies nobody.
class RequestOutportPolicy : public OutputToPort {
public:
    RequestOutportPolicy(HXExecBlock* owner, int logicalIndex, EventCallback* callback,
                         ExecEnvironment environment);

    EventResult HandleRequest(int port) override;
    // Notifies the destinations with the value in the buffer.
    std::vector<EventResult> Publish() override;
    void SetValue(double value) override;

private:
    boost::shared_ptr<ExecuteViaDirectUpdate> execution_;  // runs the request callback
};
