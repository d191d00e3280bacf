// Tester Set Attribute at run time: every entity passes from "entIn" to "entOut" within the
// event that brings it, the value of input 0 written into its attribute AttributeName (made
// when the entity lacks it and its type allows; a write that fails ends the run and deletes the
// event with its entity) and counted on "#d" (output 0). Availability questions and peeks are
// answered for a copy that carries the value the entity would get: the input's value, pulled
// once and held until the entity arrives. Pulls and notices pass straight upstream; the block
// holds no entity and schedules no event.
//
// Parameters: 0 AttributeName, 1 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class DesEntity;
class OutputToAttribute;
class RequestInportPolicy;

class TesterSetAttributeExecBlock : public PassThroughExecBlock {
public:
    TesterSetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                KRExecBlock* hostExecBlock);
    ~TesterSetAttributeExecBlock() override;

    void CreatePolicies(KRBlock* hostBlock) override;

protected:
    void BeforeDelivery(DesEvent& event) override;
    void AfterDelivery() override;
    bool IsBlockedDownstream(DesEvent*& event) override;
    PeekResult ShowPeeked(const PeekResult& peeked) override;

private:
    // release: the next read pulls a new value.
    void WriteValue(DesEntity* entity, bool release);

    boost::shared_ptr<RequestInportPolicy> value_;  // input 0
    boost::shared_ptr<OutputToAttribute> writer_;   // made by the block, in no policy list
    BlockStatistic departed_;                       // "#d"
    std::unique_ptr<DesEvent> peeked_;  // the last copy handed downstream, with its entity
};
