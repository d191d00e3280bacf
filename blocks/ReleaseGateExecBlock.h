// The Release Gate at run time: closed except during a release. Each signal-based event on
// input 0 (sample-time hit, trigger edge, value change or function call, as the OpenGateUpon
// parameter says) runs one "ReleaseGateEvent", at priority -2 or at the EventPriority
// parameter, which lets at most one pending upstream entity pass: the first in upstream's
// peek order that downstream accepts. A release that finds none is not remembered. Pulls and
// peeks from downstream are never forwarded. Statistic output 0 "#d" counts the entities
// that passed.
//
// Parameters: 0 OpenGateUpon, 1 SignalEdgeType, 2 SpecifyEventPriority, 3 EventPriority,
// 4 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include "core/EventCallback.h"

#include <boost/shared_ptr.hpp>

class ReactiveInportPolicy;

class ReleaseGateExecBlock : public PassThroughExecBlock {
public:
    ReleaseGateExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    bool IsPassing() const override { return releasing_; }
    bool ForwardsPulls() const override { return false; }
    void AfterDelivery() override { departed_.Increment(); }
    EventResult Release(DesEvent* event);

    boost::shared_ptr<ReactiveInportPolicy> release_;  // input 0
    BlockStatistic departed_;                           // "#d"
    bool releasing_ = false;                            // a release is pulling
    EventCallback releaseEvent_;                        // "ReleaseGateEvent"
};
