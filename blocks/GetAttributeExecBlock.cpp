#include "blocks/GetAttributeExecBlock.h"

#include "blocks/AttributeBlock.h"
#include "blocks/GetAttributeBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
#include "core/InputFromAttribute.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"
#include "framework/ParamOptionTables.h"

using Param = GetAttributeBlock::Param;

GetAttributeExecBlock::GetAttributeExecBlock(HXExecContext* context,
                                             boost::shared_ptr<HXBlockParams> params,
                                             KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &GetAttributeExecBlock::IsBlocked, &GetAttributeExecBlock::Receive,
                    "entIn");
    AddEntityOutport(out_, 0, &GetAttributeExecBlock::NotifyUpstream,
                     &GetAttributeExecBlock::OnEntityRequest, &GetAttributeExecBlock::PeekPending,
                     "entOut");
}

void GetAttributeExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void GetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    SplitNameList(params.GetString(Param::kAttributeName), names_);
    SplitEnumNameList(params.GetString(Param::kAttributeMissing), kMissingAttributeOptions,
                      missingModes_);
    SplitEnumNameList(params.GetString(Param::kAttributeTreatAsVector),
                      AttributeBlock::TreatAsVectorOptions(), treatAsVector_);
    SplitEnumNameList(params.GetString(Param::kAttributeSendTiming),
                      GetAttributeBlock::SendTimingOptions(), sendTimings_);
    const std::vector<DesData> defaults =
        params.GetDesDataVector(Param::kEvaluatedDefaultAttributeValue);
    for (std::size_t k = 0; k < names_.size(); ++k) {
        readers_.emplace_back(new InputFromAttribute(this, names_[k],
                                                     static_cast<int>(missingModes_.at(k)),
                                                     defaults.at(k)));
        AddInputPolicy(readers_.back().get());
        outputs_.emplace_back(new BlockStatisticOutportPolicy(
            this, static_cast<int>(k) + 1, boost::shared_ptr<ControlAlgorithm>(new State),
            kEnvHostSimulation));
        AddOutputPolicy(outputs_.back().get());
    }
    departed_.Create(*this, 0, new Counter, params.GetInt(Param::kStatNumberDeparted));
}

bool GetAttributeExecBlock::IsBlocked(DesEvent*& event, int) { return out_.IsBlocked(event); }

bool GetAttributeExecBlock::Receive(DesEvent*& event, int)
{
    HeldEvent held(event);
    const DesEntity& entity = *event->GetEntity();
    for (std::size_t k = 0; k < readers_.size(); ++k)
        outputs_[k]->SetState(readers_[k]->ReadFromEntity(entity).FirstOrNaN());
    const bool blocked = out_.Deliver(held.HandOn());
    for (const auto& output : outputs_)
        output->Publish();
    departed_.Increment();
    return blocked;
}

void GetAttributeExecBlock::OnEntityRequest(DesEvent*& event, int) { in_.RequestFromPeers(event); }

void GetAttributeExecBlock::NotifyUpstream(DesEvent*& event, int) { in_.NotifyUpstream(event); }

PeekResult GetAttributeExecBlock::PeekPending(int& mode, int) { return in_.PeekPeers(mode); }
