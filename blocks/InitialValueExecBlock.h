// The Initial Value block at run time: output 0 carries the InitialValue parameter from the
// initial-value pass (during which input 0 is muted) until the first update of input 0; from
// then on every update is copied to the output at once ("CopyValueFromInport2Outport").
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class ReactiveInportPolicy;

class InitialValueExecBlock : public HXExecBlock {
public:
    InitialValueExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                          KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult CopyInput(DesEvent* event);

    boost::shared_ptr<ReactiveInportPolicy> input_;
    BlockStatistic output_;  // a State: the initial value, then the input's
    EventCallback copy_;     // "CopyValueFromInport2Outport"
};
