/*
 * Reads the named attributes of each passing entity and shows them on signal outputs once the
 * entity has left. CreatePolicies turns the dialog lists into one reader and one output per name,
 * held at the same index in two vectors. BeforeDelivery fills the output states from the entity,
 * and AfterDelivery publishes those states and counts the departure. The states are thus the only
 * link between the two steps.
 */
#include "blocks/GetAttributeExecBlock.h"

#include "blocks/GetAttributeBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/InputFromAttribute.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"
#include "framework/ParamOptionTables.h"

using Param = GetAttributeBlock::Param;

GetAttributeExecBlock::GetAttributeExecBlock(HXExecContext* context,
                                             boost::shared_ptr<HXBlockParams> params,
                                             KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "entIn", "entOut",
                           Notices::kForward)
{
}

void GetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    SplitNameList(params.GetString(Param::kAttributeName), names_);
    SplitEnumNameList(params.GetString(Param::kAttributeMissing), kMissingAttributeOptions,
                      missingModes_);
    SplitEnumNameList(params.GetString(Param::kAttributeTreatAsVector),
                      GetAttributeBlock::TreatAsVectorOptions(), treatAsVector_);
    SplitEnumNameList(params.GetString(Param::kAttributeSendTiming),
                      GetAttributeBlock::SendTimingOptions(), sendTimings_);
    // The defaults come already evaluated, one per attribute name, unlike the lists above, which
    // are split from text.
    const std::vector<DesData> defaults =
        params.GetDesDataVector(Param::kEvaluatedDefaultAttributeValue);
    // The lists must have an entry for each name. The checked at() throws std::out_of_range for a
    // shorter mode or default list instead of reading past its end.
    for (std::size_t k = 0; k < names_.size(); ++k) {
        // The vectors hold the shared pointers, while the policies are registered by raw pointer;
        // the vectors must keep them alive as long as they are registered.
        readers_.emplace_back(new InputFromAttribute(this, names_[k],
                                                     static_cast<int>(missingModes_.at(k)),
                                                     defaults.at(k)));
        AddInputPolicy(readers_.back().get());
        // Port 0 belongs to the departure count, so the name at index 0 drives output 1 and the
        // name at index 2 drives output 3.
        outputs_.emplace_back(new BlockStatisticOutportPolicy(
            this, static_cast<int>(k) + 1, boost::shared_ptr<ControlAlgorithm>(new State),
            kEnvHostSimulation));
        AddOutputPolicy(outputs_.back().get());
    }
    departed_.Create(*this, 0, new Counter, params.GetInt(Param::kStatNumberDeparted));
}

// The entity must be read here because AfterDelivery gets no event to read from. Setting the state
// does not publish it, so the outputs change only after the entity has left.
void GetAttributeExecBlock::BeforeDelivery(DesEvent& event)
{
    const DesEntity& entity = *event.GetEntity();
    for (std::size_t k = 0; k < readers_.size(); ++k)
        outputs_[k]->SetState(readers_[k]->ReadFromEntity(entity).FirstOrNaN());
}

void GetAttributeExecBlock::AfterDelivery()
{
    // The attribute outputs are published before the count goes up, so an update of "#d" comes
    // after the values it belongs to.
    for (const auto& output : outputs_)
        output->Publish();
    departed_.Increment();
}
