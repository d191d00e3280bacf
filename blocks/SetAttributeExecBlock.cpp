#include "blocks/SetAttributeExecBlock.h"

#include "blocks/ChangedCopies.h"
#include "blocks/SetAttributeBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
#include "core/InputFromPort.h"
#include "core/InputFromValue.h"
#include "core/OutputToAttribute.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"

using Param = SetAttributeBlock::Param;

SetAttributeExecBlock::SetAttributeExecBlock(HXExecContext* context,
                                             boost::shared_ptr<HXBlockParams> params,
                                             KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &SetAttributeExecBlock::IsBlocked, &SetAttributeExecBlock::Receive,
                    "entIn");
    AddEntityOutport(out_, 0, &SetAttributeExecBlock::NotifyUpstream,
                     &SetAttributeExecBlock::OnEntityRequest, &SetAttributeExecBlock::PeekPending,
                     "entOut");
}

void SetAttributeExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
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
    for (std::size_t k = 0; k < names_.size(); ++k) {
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
    for (std::size_t k = 0; k < values_.size(); ++k)
        writers_[k]->Write(entity, DesData(values_[k]->GetValue(!hold)));
}

bool SetAttributeExecBlock::IsBlocked(DesEvent*& event, int)
{
    return IsChangedCopyBlocked(out_, *event,
                                [this](DesEntity* entity) { ApplyAttributes(entity, true); });
}

bool SetAttributeExecBlock::Receive(DesEvent*& event, int)
{
    HeldEvent held(event);
    ApplyAttributes(event->GetEntity(), false);
    const bool blocked = out_.Deliver(held.HandOn());
    departed_.Increment();
    return blocked;
}

void SetAttributeExecBlock::OnEntityRequest(DesEvent*& event, int) { in_.RequestFromPeers(event); }

void SetAttributeExecBlock::NotifyUpstream(DesEvent*& event, int) { in_.NotifyUpstream(event); }

PeekResult SetAttributeExecBlock::PeekPending(int& mode, int)
{
    return PeekChangedCopy(in_, mode, peeked_,
                           [this](DesEntity* entity) { ApplyAttributes(entity, true); });
}
