/*
 * Relays entity traffic between one input and one output without storing anything. Questions and
 * deliveries run downstream, while pulls, peeks and notices run upstream, mostly as direct nested
 * calls through the two ports. Subclasses steer this through the hooks. Connecting the ports also
 * checks for loops, since nested calls round such a loop would never return.
 */
#include "blocks/PassThroughExecBlock.h"

#include "core/HeldEvent.h"
#include "core/HXExecContext.h"

#include <unordered_set>

PassThroughExecBlock::PassThroughExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock, const char* inName,
                                           const char* outName, Notices notices)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &PassThroughExecBlock::IsBlocked, &PassThroughExecBlock::Receive,
                    inName);
    NotifyUpstreamCallback notify;
    // With kDrop the callback stays empty, and the output is registered without a notice handler.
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
    // Must follow the output's connection, because the walk reads the output's peer.
    if (IsOnLoopWithoutStorage())
        GetExecContext()->ReportRuntimeError(
            this, "Halvex:EntityLoopWithoutStorage",
            "The entity output of this block leads back to its entity input through blocks that "
            "store no entity: an entity on that loop would pass from block to block for ever. "
            "Put a queue or a server on the loop.");
}

// Each block connects its own output, so the last block of a loop to connect sees the whole
// loop; every connection port takes one line, so the walk follows one path.
bool PassThroughExecBlock::IsOnLoopWithoutStorage() const
{
    std::unordered_set<const PassThroughExecBlock*> seen{this};
    for (const PassThroughExecBlock* block = this;;) {
        // The cast gives null for an unconnected output and also for a block of another kind, such
        // as a queue; either one ends the storage-free path.
        block = dynamic_cast<const PassThroughExecBlock*>(block->out_.GetPeerOwner(0));
        if (block == nullptr)
            return false;
        if (block == this)
            return true;
        // With A to B to C and back to B, the walk from A meets B twice and stops. The walk from B
        // or C returns to its own start and reports the loop.
        if (!seen.insert(block).second)
            return false;   // a loop that this block only leads into
    }
}

bool PassThroughExecBlock::IsBlocked(DesEvent*& event, int)
{
    return !IsPassing() || IsBlockedDownstream(event);
}

// An entity delivered without asking passes whatever IsPassing says: the sender decided.
bool PassThroughExecBlock::Receive(DesEvent*& event, int)
{
    // Holds the event while BeforeDelivery runs, so that it is released if that hook throws.
    HeldEvent held(event);
    BeforeDelivery(*event);
    const bool blocked = out_.Deliver(held.HandOn());
    // Ownership, not the returned answer, tells whether the entity passed: an event still here was
    // refused and stays with the sender.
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
    return ForwardsPulls() ? ShowPeeked(in_.PeekPeers(mode)) : PeekResult::Empty();
}

// Suppose X, Y and Z are pending and downstream accepts only Y. The first peek shows X, which is
// refused; the next shows Y, which is accepted, so one request is made and the walk ends without a
// rewind. Both ways of running out of candidates lead to the rewind.
bool PassThroughExecBlock::PullFirstAccepted()
{
    int mode = kPeekFirst;
    for (;;) {
        PeekResult peeked = in_.PeekPeers(mode);
        if (peeked.event == nullptr)
            break;
        if (!out_.IsBlocked(peeked.event)) {
            // The request carries no event of its own; the argument is a reference, so it needs a
            // named null pointer.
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
