// The Enabled Gate at run time: a pass-through from "IN" to "OUT" that is open while its
// enable signal "en" is positive. Start sets the state from "en"; a "Gate" event (the signal
// crossing between positive and not positive, at priority -2 or at the EventPriority
// parameter) switches it. Opening pulls at once, and every entity that passes schedules an
// "EntityRequest" pull at the same time (priority -1), so an open gate keeps pulling until
// upstream has no entity that downstream accepts. A closed gate answers blocked and forwards
// nothing. Statistic output 0 "#d" counts the entities that passed.
//
// Parameters: 0 SpecifyEventPriority, 1 EventPriority, 2 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include "core/EventCallback.h"

#include <boost/shared_ptr.hpp>

class ReactiveInportPolicy;

class EnabledGateExecBlock : public PassThroughExecBlock {
public:
    EnabledGateExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;
    // Opens the gate when "en" is positive; pulls nothing.
    void Start() override;

    bool IsOpen() const { return open_; }

private:
    bool IsPassing() const override { return open_; }
    void AfterDelivery() override;
    EventResult GateChanged(DesEvent* event);
    EventResult RequestNext(DesEvent* event);

    bool open_ = false;
    boost::shared_ptr<ReactiveInportPolicy> enable_;  // input 0 "en"
    BlockStatistic departed_;                          // "#d"
    EventCallback request_;                            // "EntityRequest"
    EventCallback gate_;                               // "Gate"
};
