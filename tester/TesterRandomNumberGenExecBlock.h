// Tester Event-Based Random Number at run time: each request at output 0 runs "SignalRequest",
// which draws the generator's next number and publishes it. Connecting the ports restarts the
// generator from its seed, so every run gives the same numbers.
//
// Parameters: 0 Distribution (0 uniform, 1 uniform discrete, 2 exponential), 1 Minimum,
// 2 Maximum, 3 NumPoints, 4 Mean, 5 Seed.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromRNG;
class RequestOutportPolicy;

class TesterRandomNumberGenExecBlock : public HXExecBlock {
public:
    TesterRandomNumberGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                   KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult DrawValue(DesEvent* event);

    boost::shared_ptr<InputFromRNG> numbers_;          // the generator
    boost::shared_ptr<RequestOutportPolicy> output_;   // output 0
    EventCallback request_;                            // "SignalRequest"
};
