/*
 * Writes the configured attributes onto entities on their way through. CreatePolicies makes one
 * value source and one writer per name, stored at the same index in values_ and writers_, and
 * ApplyAttributes walks both in step. That one routine serves the arriving entity in
 * BeforeDelivery as well as the copies shown downstream by IsBlockedDownstream and ShowPeeked; the
 * hold argument tells the two uses apart.
 */
#include "blocks/SetAttributeExecBlock.h"

#include "blocks/ChangedCopies.h"
#include "blocks/SetAttributeBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/InputFromPort.h"
#include "core/InputFromValue.h"
#include "core/OutputToAttribute.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"

using Param = SetAttributeBlock::Param;

SetAttributeExecBlock::SetAttributeExecBlock(HXExecContext* context,
                                             boost::shared_ptr<HXBlockParams> params,
                                             KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "entIn", "entOut",
                           Notices::kForward)
{
}

void SetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    SplitNameList(params.GetString(Param::kAttributeName), names_);
    SplitEnumNameList(params.GetString(Param::kAttributeFrom), SetAttributeBlock::SourceOptions(),
                      sources_);
    SplitEnumNameList(params.GetString(Param::kAttributeTreatAsVector),
                      SetAttributeBlock::TreatAsVectorOptions(), treatAsVector_);
    const std::vector<DesData> dialogValues =
        params.GetDesDataVector(Param::kEvaluatedAttributeValue);
    const bool create = params.GetBool(Param::kAttributeCreate);
    // The lists run parallel to names_. If one of them is shorter, at() throws std::out_of_range
    // instead of reading past its end.
    for (std::size_t k = 0; k < names_.size(); ++k) {
        // The port number is the position of the attribute, not a running count of signal inputs:
        // with Dialog first and Signal port second, the second attribute reads port 1.
        if (sources_.at(k) == SetAttributeBlock::kFromSignalPort)
            values_.emplace_back(
                new RequestInportPolicy(this, static_cast<int>(k), kEnvHostSimulation));
        else
            values_.emplace_back(new InputFromConstant(dialogValues.at(k).FirstOrNaN()));
        AddInputPolicy(values_.back().get());
        writers_.emplace_back(
            new OutputToAttribute(this, names_[k], create, treatAsVector_.at(k) != 0));
        AddOutputPolicy(writers_.back().get());
    }
    departed_.Create(*this, 0, new Counter, params.GetInt(Param::kStatNumberDeparted));
}

void SetAttributeExecBlock::ApplyAttributes(DesEntity* entity, bool hold)
{
    // The flag is passed on inverted: an arriving entity gives hold as false, so GetValue receives
    // true and does not keep the value for another read.
    for (std::size_t k = 0; k < values_.size(); ++k)
        writers_[k]->Write(entity, values_[k]->GetValue(!hold));
}

void SetAttributeExecBlock::BeforeDelivery(DesEvent& event)
{
    ApplyAttributes(event.GetEntity(), false);
}

// Counting here rather than in BeforeDelivery keeps an entity that is still on its way out of the
// statistic.
void SetAttributeExecBlock::AfterDelivery() { departed_.Increment(); }

bool SetAttributeExecBlock::IsBlockedDownstream(DesEvent*& event)
{
    return IsChangedCopyBlocked(Out(), *event,
                                [this](DesEntity* entity) { ApplyAttributes(entity, true); });
}

PeekResult SetAttributeExecBlock::ShowPeeked(const PeekResult& peeked)
{
    return ShowChangedCopy(peeked, peeked_,
                           [this](DesEntity* entity) { ApplyAttributes(entity, true); });
}
