// An exec context for tests that answers from a small table: entity links and hidden ports
// (enginetest::TestContext), signal lines between blocks (signaltest::HostSignalContext) and
// the host's signal buffers, one per output, which the inputs on its line share.
#pragma once

#include "signal_test_support.h"

#include <map>
#include <utility>

namespace contexttest {

class TableContext : public signaltest::HostSignalContext {
public:
    explicit TableContext(ExecEnvironment env = kEnvHostSimulation) { environment = env; }

    // The host's buffer of output index of block: what the block last published there.
    double& OutputBuffer(HXExecBlock* block, int index) { return outputs_[{block, index}]; }

    double* GetOutputSignal(HXExecBlock* block, int index) override
    {
        return &OutputBuffer(block, index);
    }
    // The buffer of the output on the input's line; an input without a line has its own.
    double* GetInputSignal(HXExecBlock* block, int index) override
    {
        for (const auto& [from, output, to, input] : Lines())
            if (to == block && input == index)
                return &OutputBuffer(from, output);
        return &inputs_[{block, index}];
    }

private:
    using PortKey = std::pair<HXExecBlock*, int>;

    std::map<PortKey, double> outputs_;  // host buffers; map nodes stay where they are
    std::map<PortKey, double> inputs_;   // of inputs without a line
};

}  // namespace contexttest
