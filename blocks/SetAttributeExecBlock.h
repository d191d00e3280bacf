// The Set Attribute block at run time: every entity passes from "entIn" to "entOut" within
// the event that brings it, and gets each named attribute on its way, as a one-element value
// from the dialog or from its signal input, which is pulled from its source when read.
// Downstream blocks that ask whether they would take an entity, or peek at it, are shown a
// copy carrying the attributes it would get; a pulled value is held from such a question to
// the entity's arrival, so the entity gets the value that downstream judged. "#d" counts
// departures. The block holds no entity and schedules no event.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class DesEvent;
class InputControlPolicy;
class OutputToAttribute;

class SetAttributeExecBlock : public HXExecBlock {
public:
    SetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                          KRExecBlock* hostExecBlock);

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;

private:
    // hold: signal values pulled now stay for the next read.
    void ApplyAttributes(DesEntity* entity, bool hold);

    // A write that fails (data-model error) ends the run; the copy asked about, or the
    // arriving event, is deleted with its entity.
    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    void NotifyUpstream(DesEvent*& event, int port);
    // Modes first and next answer a copy of upstream's entity with its attributes applied.
    PeekResult PeekPending(int& mode, int port);

    std::vector<std::string> names_;
    std::vector<unsigned int> sources_;        // 0 dialog, 1 signal port
    std::vector<unsigned int> treatAsVector_;  // parsed, not used: every value is a scalar
    std::vector<boost::shared_ptr<InputControlPolicy>> values_;  // one per name
    std::vector<boost::shared_ptr<OutputToAttribute>> writers_;  // one per name
    BlockStatistic departed_;  // "#d"
    DesInport in_;             // "entIn"
    DesOutport out_;           // "entOut"
    std::unique_ptr<DesEvent> peeked_;  // the copy last shown to a peek, with its entity
};
