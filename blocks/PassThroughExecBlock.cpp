#include "blocks/PassThroughExecBlock.h"

PassThroughExecBlock::PassThroughExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock, const char* inName,
                                           const char* outName, Notices notices)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &PassThroughExecBlock::IsBlocked, &PassThroughExecBlock::Receive,
                    inName);
    NotifyUpstreamCallback notify;
    if (notices == Notices::kForward)
        notify = &PassThroughExecBlock::NotifyUpstream;
    AddEntityOutport(out_, 0, notify, &PassThroughExecBlock::OnEntityRequest,
                     &PassThroughExecBlock::PeekPending, outName);
}

void PassThroughExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
    ConnectEntityOutport(out_, 0);
}

bool PassThroughExecBlock::IsBlocked(DesEvent*& event, int)
{
    return !IsPassing() || out_.IsBlocked(event);
}

// An entity delivered without asking passes whatever IsPassing says: the sender decided.
bool PassThroughExecBlock::Receive(DesEvent*& event, int)
{
    BeforeDelivery(*event);
    const bool blocked = out_.Deliver(event);
    if (event != nullptr)
        return true;
    AfterDelivery();
    return blocked;
}

void PassThroughExecBlock::OnEntityRequest(DesEvent*& event, int)
{
    if (ForwardsPulls())
        in_.RequestFromPeers(event);
}

void PassThroughExecBlock::NotifyUpstream(DesEvent*& event, int)
{
    in_.NotifyUpstream(event);
}

PeekResult PassThroughExecBlock::PeekPending(int& mode, int)
{
    return ForwardsPulls() ? in_.PeekPeers(mode) : PeekResult::Empty();
}

bool PassThroughExecBlock::PullFirstAccepted()
{
    int mode = kPeekFirst;
    for (;;) {
        PeekResult peeked = in_.PeekPeers(mode);
        if (peeked.event == nullptr)
            break;
        if (!out_.IsBlocked(peeked.event)) {
            DesEvent* none = nullptr;
            in_.RequestFromPeers(none);
            return true;
        }
        if (!peeked.more)
            break;
        mode = kPeekNext;
    }
    in_.PeekPeers(kPeekRewind);
    return false;
}
