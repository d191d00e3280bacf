// The Sequence Generator at run time: each request of output 0 gives the next element of the
// sequence ("SignalRequest", run at once by the request); after the last one it starts over,
// holds the last, or gives +Inf or 0 by FormOutputOpt. The position is never reset in a run.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromDialog;
class RequestOutportPolicy;

class SequenceGenExecBlock : public HXExecBlock {
public:
    SequenceGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult NextValue(DesEvent* event);
    // The value after the last element; also moves next_ when the sequence starts over.
    double ValueAfterEnd(const double* elements, int count);

    int next_ = 0;  // position of the next element
    boost::shared_ptr<InputFromDialog> sequence_;
    boost::shared_ptr<RequestOutportPolicy> output_;
    EventCallback request_;  // "SignalRequest"
};
