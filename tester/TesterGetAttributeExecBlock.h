// Tester Get Attribute at run time: every entity passes from "entIn" to "entOut" within the
// event that brings it. Before it leaves, the attribute is read by its missing-attribute mode;
// after it has left, "A1" (output 1) shows element 0 of the value and "#d" (output 0) counts
// it. Availability questions, pulls and peeks pass straight through; the block holds no
// entity and schedules no event.
//
// Parameters: 0 AttributeName, 1 AttributeMissing, 2 AttributeDefaultValue,
// 3 StatNumberDeparted.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class InputFromAttribute;

class TesterGetAttributeExecBlock : public HXExecBlock {
public:
    TesterGetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

private:
    bool IsBlocked(DesEvent*& event, int port);
    // A read in mode "Error" that ends the run deletes the event with its entity. A delivery
    // that downstream refuses leaves the event to the sender and counts nothing.
    bool Receive(DesEvent*& event, int port);
    void NotifyUpstream(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);

    boost::shared_ptr<InputFromAttribute> reader_;  // made by the block, in no policy list
    BlockStatistic attribute_;  // "A1"
    BlockStatistic departed_;   // "#d"
    DesInport in_;              // "entIn"
    DesOutport out_;            // "entOut"
};
