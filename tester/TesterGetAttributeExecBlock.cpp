/*
 * Copies one number from each passing entity to a signal output, in two steps around the delivery
 * made by the base class. BeforeDelivery reads the attribute into value_, and AfterDelivery
 * publishes that number and counts the departure. CreatePolicies must have made reader_ before the
 * first entity passes.
 */
#include "tester/TesterGetAttributeExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/InputFromAttribute.h"
#include "core/StatisticMode.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param {
    kAttributeName = 0,
    kAttributeMissing = 1,
    kAttributeDefaultValue = 2,
    kStatNumberDeparted = 3,
};
}  // namespace

TesterGetAttributeExecBlock::TesterGetAttributeExecBlock(HXExecContext* context,
                                                         boost::shared_ptr<HXBlockParams> params,
                                                         KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "entIn", "entOut",
                           Notices::kForward)
{
}

void TesterGetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    reader_.reset(new InputFromAttribute(this, params.GetString(kAttributeName),
                                         params.GetInt(kAttributeMissing),
                                         DesData(params.GetDouble(kAttributeDefaultValue))));
    // This output has no switch among the parameters, so it is created as permanently on.
    attribute_.Create(*this, 1, new State, kStatisticOn);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

void TesterGetAttributeExecBlock::BeforeDelivery(DesEvent& event)
{
    // The value is kept in a member because the entity belongs to downstream once delivered. An
    // attribute of [3 4] gives 3, and an empty one gives NaN.
    value_ = reader_->ReadFromEntity(*event.GetEntity()).FirstOrNaN();
}

void TesterGetAttributeExecBlock::AfterDelivery()
{
    attribute_.SetState(value_);
    departed_.Increment();
}
