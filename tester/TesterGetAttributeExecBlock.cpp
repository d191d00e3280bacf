#include "tester/TesterGetAttributeExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/HeldEvent.h"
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
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &TesterGetAttributeExecBlock::IsBlocked,
                    &TesterGetAttributeExecBlock::Receive, "entIn");
    AddEntityOutport(out_, 0, &TesterGetAttributeExecBlock::NotifyUpstream,
                     &TesterGetAttributeExecBlock::OnEntityRequest,
                     &TesterGetAttributeExecBlock::PeekPending, "entOut");
}

void TesterGetAttributeExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void TesterGetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    reader_.reset(new InputFromAttribute(this, params.GetString(kAttributeName),
                                         params.GetInt(kAttributeMissing),
                                         DesData(params.GetDouble(kAttributeDefaultValue))));
    attribute_.Create(*this, 1, new State, kStatisticOn);
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

bool TesterGetAttributeExecBlock::IsBlocked(DesEvent*& event, int) { return out_.IsBlocked(event); }

bool TesterGetAttributeExecBlock::Receive(DesEvent*& event, int)
{
    HeldEvent held(event);
    const double value = reader_->ReadFromEntity(*event->GetEntity()).FirstOrNaN();
    DesEvent*& delivered = held.HandOn();
    const bool blocked = out_.Deliver(delivered);
    if (delivered == nullptr) {
        attribute_.SetState(value);
        departed_.Increment();
    }
    return blocked;
}

void TesterGetAttributeExecBlock::NotifyUpstream(DesEvent*& event, int) { in_.NotifyUpstream(event); }

void TesterGetAttributeExecBlock::OnEntityRequest(DesEvent*& event, int)
{
    in_.RequestFromPeers(event);
}

PeekResult TesterGetAttributeExecBlock::PeekPending(int& mode, int) { return in_.PeekPeers(mode); }
