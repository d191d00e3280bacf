// Tester Sequence Generator at run time: each request at output 0 runs "SignalRequest",
// which publishes the next element of VectorOutputValues and starts again at the first after
// the last. Every run starts at the first element.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromDialog;
class RequestOutportPolicy;

class TesterSequenceGenExecBlock : public HXExecBlock {
public:
    TesterSequenceGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                               KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult NextValue(DesEvent* event);

    int next_ = 0;                                    // index of the element the next request gives
    boost::shared_ptr<InputFromDialog> sequence_;     // parameter 0
    boost::shared_ptr<RequestOutportPolicy> output_;  // output 0
    EventCallback request_;                           // "SignalRequest"
};
