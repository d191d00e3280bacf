// Inputs read from a signal input port of the block. The policy makes the port, owns it and
// files it in its block's signal-input map under the port's graphical index; a port the
// block does not show (graphical index below zero) is left unfiled, is never connected and
// gets no host buffer, so it reads 0.
#pragma once

#include "core/ExecEnvironment.h"
#include "core/InputControlPolicy.h"

#include <memory>

class DesSignalInport;
class HXExecBlock;

class InputFromPort : public InputControlPolicy {
public:
    // environment: 0 the host variant of the port, 1 or 2 the executable one; any other
    // raises "Halvex:UnknownExecEnvironment".
    InputFromPort(HXExecBlock* owner, int logicalIndex, ExecEnvironment environment);
    ~InputFromPort() override;

    // 0 for a function-call input, else the port's buffer.
    double GetValue(bool refresh) override;
    // Connection first, binding second.
    void Connect() override;
    EventResult RequestValue() override;

    DesSignalInport* GetPort() const { return port_; }
    HXExecBlock* GetOwner() const { return owner_; }
    int GetLogicalIndex() const { return logicalIndex_; }

protected:
    // A stand-in on another policy's port: it makes no port and owns none.
    explicit InputFromPort(const InputFromPort* standsInFor);

    void SetFunctionCall(bool functionCall) { functionCall_ = functionCall; }
    bool IsFunctionCall() const { return functionCall_; }

private:
    std::unique_ptr<DesSignalInport> ownedPort_;  // the port made; null for a stand-in
    DesSignalInport* port_;                       // never null
    HXExecBlock* owner_;                          // not owned
    int logicalIndex_;                            // the block-side input number
    bool functionCall_ = false;                   // every value reads as 0
};

// An input pulled from its source when read. The first read always pulls; a read with
// release false keeps the pulled value for the next read, which then does not pull, so a
// block can show downstream the same value that an entity later gets.
class RequestInportPolicy : public InputFromPort {
public:
    using InputFromPort::InputFromPort;

    double GetValue(bool release) override;
    bool IsRequestPort() override;

private:
    bool pullDue_ = true;  // the next read pulls
};
