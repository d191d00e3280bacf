// The Set Attribute block at run time: a pass-through from "entIn" to "entOut" that gives
// each entity on its way every named attribute, as a one-element value from the dialog or
// from its signal input, which is pulled from its source when read. Downstream blocks that
// ask whether they would take an entity, or peek at it, are shown a copy carrying the
// attributes it would get; a value pulled for such a question is held until the entity
// arrives, so the entity gets the value that downstream judged. "#d" counts departures.
// Pulls and notices reach upstream unchanged. Schedules no events.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/PassThroughExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class InputControlPolicy;
class OutputToAttribute;

class SetAttributeExecBlock : public PassThroughExecBlock {
public:
    SetAttributeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                          KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    // hold: signal values pulled now stay for the next read. A write that fails (a data-model
    // error) ends the run; the copy or the arriving event goes with it.
    void ApplyAttributes(DesEntity* entity, bool hold);

    void BeforeDelivery(DesEvent& event) override;
    void AfterDelivery() override;
    bool IsBlockedDownstream(DesEvent*& event) override;
    // The copy shown lives until the next peek.
    PeekResult ShowPeeked(const PeekResult& peeked) override;

    std::vector<std::string> names_;
    std::vector<unsigned int> sources_;        // 0 dialog, 1 signal port
    std::vector<unsigned int> treatAsVector_;  // parsed, not used: every value is a scalar
    std::vector<boost::shared_ptr<InputControlPolicy>> values_;  // one per name
    std::vector<boost::shared_ptr<OutputToAttribute>> writers_;  // one per name
    BlockStatistic departed_;  // "#d"
    std::unique_ptr<DesEvent> peeked_;  // the copy last shown to a peek, with its entity
};
