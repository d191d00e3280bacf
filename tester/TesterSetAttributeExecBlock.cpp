#include "tester/TesterSetAttributeExecBlock.h"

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
    const std::unique_ptr<DesEvent> copy(event->CloneWithEntity());
    WriteValue(copy->GetEntity(), false);
    DesEvent* asked = copy.get();
    return out_.IsBlocked(asked);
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

void TesterSetAttributeExecBlock::NotifyUpstream(DesEvent*& event, int) { in_.NotifyUpstream(event); }

void TesterSetAttributeExecBlock::OnEntityRequest(DesEvent*& event, int)
{
    in_.RequestFromPeers(event);
}

PeekResult TesterSetAttributeExecBlock::PeekPending(int& mode, int)
{
    peeked_.reset();
    if (mode == kPeekRewind)
        return in_.PeekPeers(mode);
    if (mode != kPeekFirst && mode != kPeekNext)
        return PeekResult::Empty();
    const PeekResult upstream = in_.PeekPeers(mode);
    if (upstream.event == nullptr)
        return upstream;
    peeked_.reset(upstream.event->CloneWithEntity());
    WriteValue(peeked_->GetEntity(), false);
    return {peeked_.get(), upstream.more};
}
