// The Event-Based Random Number block at run time: each request of output 0 draws the next
// number of the seeded generator ("SignalRequest", run at once by the request); nothing is
// drawn without a request. Connecting the ports restarts the generator from its seed.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromRNG;
class RequestOutportPolicy;

class RandomNumberGenExecBlock : public HXExecBlock {
public:
    RandomNumberGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                             KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult DrawValue(DesEvent* event);

    boost::shared_ptr<InputFromRNG> generator_;
    boost::shared_ptr<RequestOutportPolicy> output_;
    EventCallback request_;  // "SignalRequest"
};
