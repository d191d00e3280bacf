// The Get Attribute block at run time: a pass-through from "entIn" to "entOut". Before an
// entity leaves, each named attribute is read by its missing-attribute mode; once it has
// left, within the same event, output k + 1 shows element 0 of attribute k and "#d" counts
// the departure. Pulls, peeks and notices reach upstream unchanged. Schedules no events.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InputFromAttribute;
class OutputControlPolicy;

class GetAttributeExecBlock : public PassThroughExecBlock {
public:
    GetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                          KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    // A read in mode "Error" ends the run.
    void BeforeDelivery(DesEvent& event) override;
    void AfterDelivery() override;

    std::vector<std::string> names_;
    std::vector<unsigned int> missingModes_;
    std::vector<unsigned int> treatAsVector_;  // parsed, not used
    std::vector<unsigned int> sendTimings_;    // parsed, not used
    std::vector<boost::shared_ptr<InputFromAttribute>> readers_;  // one per name
    std::vector<boost::shared_ptr<OutputControlPolicy>> outputs_;  // output k + 1 per name
    BlockStatistic departed_;  // "#d"
};
