#include "tester/TesterSetAttributeExecBlock.h"

#include "blocks/ChangedCopies.h"

#include "core/ControlAlgorithm.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/HeldEvent.h"
#include "core/InputFromPort.h"
#include "core/OutputToAttribute.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param { kAttributeName = 0, kStatNumberDeparted = 1 };
}  // namespace

TesterSetAttributeExecBlock::TesterSetAttributeExecBlock(HXExecContext* context,
                                                         boost::shared_ptr<HXBlockParams> params,
                                                         KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &TesterSetAttributeExecBlock::IsBlocked,
                    &TesterSetAttributeExecBlock::Receive, "entIn");
    AddEntityOutport(out_, 0, &TesterSetAttributeExecBlock::NotifyUpstream,
                     &TesterSetAttributeExecBlock::OnEntityRequest,
                     &TesterSetAttributeExecBlock::PeekPending, "entOut");
}

TesterSetAttributeExecBlock::~TesterSetAttributeExecBlock() = default;

void TesterSetAttributeExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

void TesterSetAttributeExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    value_ = GetExecContext()->CreateRequestInport(this, 0);
    writer_.reset(new OutputToAttribute(this, params.GetString(kAttributeName), true, true));
    departed_.Create(*this, 0, new Counter, params.GetInt(kStatNumberDeparted));
}

void TesterSetAttributeExecBlock::WriteValue(DesEntity* entity, bool release)
{
    writer_->Write(entity, DesData(value_->GetValue(release)));
}

bool TesterSetAttributeExecBlock::IsBlocked(DesEvent*& event, int)
{
    return IsChangedCopyBlocked(out_, *event,
                                [this](DesEntity* entity) { WriteValue(entity, false); });
}

bool TesterSetAttributeExecBlock::Receive(DesEvent*& event, int)
{
    HeldEvent held(event);
    WriteValue(event->GetEntity(), true);
    DesEvent*& delivered = held.HandOn();
    const bool blocked = out_.Deliver(delivered);
    if (delivered == nullptr)
        departed_.Increment();
    return blocked;
}

void TesterSetAttributeExecBlock::NotifyUpstream(DesEvent*& event, int)
{
    in_.NotifyUpstream(event);
}

void TesterSetAttributeExecBlock::OnEntityRequest(DesEvent*& event, int)
{
    in_.RequestFromPeers(event);
}

PeekResult TesterSetAttributeExecBlock::PeekPending(int& mode, int)
{
    return PeekChangedCopy(in_, mode, peeked_,
                           [this](DesEntity* entity) { WriteValue(entity, false); });
}
