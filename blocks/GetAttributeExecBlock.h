// The Get Attribute block at run time: every entity passes from "entIn" to "entOut" within
// the event that brings it; before it leaves, each named attribute is read by its
// missing-attribute mode, and after it has left, output k + 1 shows element 0 of attribute k
// and "#d" counts the departure. The block holds no entity and schedules no event.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InputFromAttribute;
class OutputControlPolicy;

class GetAttributeExecBlock : public HXExecBlock {
public:
    GetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                          KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

private:
    bool IsBlocked(DesEvent*& event, int port);
    // A read in mode "Error" that ends the run deletes the event with its entity.
    bool Receive(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    void NotifyUpstream(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);

    std::vector<std::string> names_;
    std::vector<unsigned int> missingModes_;
    std::vector<unsigned int> treatAsVector_;  // parsed, not used
    std::vector<unsigned int> sendTimings_;    // parsed, not used
    std::vector<boost::shared_ptr<InputFromAttribute>> readers_;  // one per name
    std::vector<boost::shared_ptr<OutputControlPolicy>> outputs_;  // output k + 1 per name
    BlockStatistic departed_;  // "#d"
    DesInport in_;             // "entIn"
    DesOutport out_;           // "entOut"
};
