// Tester Get Attribute at run time: every entity passes from "entIn" to "entOut" within the
// event that brings it. Before it leaves, the attribute is read by its missing-attribute mode
// (a read in mode "Error" that ends the run deletes the event with its entity); after it has
// left, "A1" (output 1) shows element 0 of the value and "#d" (output 0) counts it.
// Availability questions, pulls, peeks and notices pass straight through; the block holds no
// entity and schedules no event.
//
// Parameters: 0 AttributeName, 1 AttributeMissing, 2 AttributeDefaultValue,
// 3 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromAttribute;

class TesterGetAttributeExecBlock : public PassThroughExecBlock {
public:
    TesterGetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

protected:
    void BeforeDelivery(DesEvent& event) override;
    void AfterDelivery() override;

private:
    boost::shared_ptr<InputFromAttribute> reader_;  // made by the block, in no policy list
    double value_ = 0.0;        // read from the entity being passed on
    BlockStatistic attribute_;  // "A1"
    BlockStatistic departed_;   // "#d"
};
