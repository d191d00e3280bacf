// The Entity-Based Function-Call Event Generator at run time: a pass-through on the entity
// path from "entIn" to "entOut" that fires function-call output 0 once for each entity that
// passes, after the entity has been handed downstream and within the same call. Pulls, peeks
// and notices from downstream reach upstream unchanged. Schedules no events.
#pragma once

#include "blocks/PassThroughExecBlock.h"

#include <boost/shared_ptr.hpp>

class FunctionCallOutportPolicy;

class EntityFcnCallExecBlock : public PassThroughExecBlock {
public:
    EntityFcnCallExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                           KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    void AfterDelivery() override;

    boost::shared_ptr<FunctionCallOutportPolicy> call_;  // output 0 "f1"
};
