// The base of the exec blocks that run an absorbed host block inside a discrete-event
// subgraph. Their policies come from the exec context in their constructors, one per host
// port, so the exec-graph builder never asks them to create policies.
#pragma once

#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class WrappedHostExecBlock : public HXExecBlock {
protected:
    // No parameter set: the host evaluates the wrapped block's dialog itself.
    WrappedHostExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock);

    int NumHostInputs() { return GetNumSignalInports(); }
    int NumHostOutputs() { return GetNumSignalOutports(); }

    std::vector<boost::shared_ptr<InputControlPolicy>> inputPolicies_;    // one per host input
    std::vector<boost::shared_ptr<OutputControlPolicy>> outputPolicies_;  // one per host output
};
