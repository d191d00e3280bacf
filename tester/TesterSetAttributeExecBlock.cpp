/*
 * Fills in the steps that the pass-through base class leaves open: the attribute is written before
 * an entity is delivered and the departure is counted after it. Questions that come before the
 * entity itself are answered with changed copies. Both ways go through WriteValue, but only a
 * delivery releases the input's value, so asking does not use it up.
 */
#include "tester/TesterSetAttributeExecBlock.h"

#include "blocks/ChangedCopies.h"

#include "core/ControlAlgorithm.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromPort.h"
#include "core/OutputToAttribute.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param { kAttributeName = 0, kStatNumberDeparted = 1 };
}  // namespace

TesterSetAttributeExecBlock::TesterSetAttributeExecBlock(HXExecContext* context,
                                                         boost::shared_ptr<HXBlockParams> params,
                                                         KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "entIn", "entOut",
                           Notices::kForward)
{
}

// Defaulted here and not in the header, where DesEvent is only declared: the unique_ptr peeked_
// needs the complete type to delete its event.
TesterSetAttributeExecBlock::~TesterSetAttributeExecBlock() = default;

void TesterSetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    value_ = GetExecContext()->CreateRequestInport(this, 0);
    writer_.reset(new OutputToAttribute(this, params.GetString(kAttributeName), true, true));
    // AfterDelivery counts without looking at the switch, so the statistic is created in either
    // case and is told the switch.
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

void TesterSetAttributeExecBlock::WriteValue(DesEntity* entity, bool release)
{
    // With release false the value is held: two questions followed by the arrival of the entity
    // all read the same value, say 7, and only the entity after it causes a new pull.
    writer_->Write(entity, value_->GetValue(release));
}

void TesterSetAttributeExecBlock::BeforeDelivery(DesEvent& event)
{
    WriteValue(event.GetEntity(), true);
}

void TesterSetAttributeExecBlock::AfterDelivery() { departed_.Increment(); }

bool TesterSetAttributeExecBlock::IsBlockedDownstream(DesEvent*& event)
{
    // The write goes to a copy because the entity has not arrived yet and may still be refused;
    // its own attributes must not change for a mere question.
    return IsChangedCopyBlocked(Out(), *event,
                                [this](DesEntity* entity) { WriteValue(entity, false); });
}

PeekResult TesterSetAttributeExecBlock::ShowPeeked(const PeekResult& peeked)
{
    // The copy is kept in peeked_ because downstream goes on using it after this call returns; a
    // local copy would be gone by then.
    return ShowChangedCopy(peeked, peeked_,
                           [this](DesEntity* entity) { WriteValue(entity, false); });
}
