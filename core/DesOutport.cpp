/*
 * Links an entity output to the inputs downstream and passes events on to them. Init gives the
 * port its owner's callbacks; Connect then reads the callbacks, block and number off each input,
 * so the inputs must be set up before it runs. IsBlocked and Deliver work from those lists alone
 * and do not go back to the input objects.
 */
#include "core/DesOutport.h"

#include "core/DesEntity.h"
#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/HXExecBlock.h"

void DesOutport::Init(HXExecBlock* owner, NotifyUpstreamCallback notifyUpstream,
                      EntityRequestCallback onEntityRequest, PeekPendingCallback peekPending,
                      std::string name)
{
    SetName(std::move(name));
    SetOwner(owner);
    notifyUpstream_ = notifyUpstream;
    onEntityRequest_ = onEntityRequest;
    peekPending_ = peekPending;
}

void DesOutport::Connect(const std::vector<DesInport*>& inports)
{
    inports_ = inports;
    const std::size_t n = inports.size();
    peerIsBlocked_.assign(n, {});
    peerReceive_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const DesInport& peer = *inports[i];
        peerIsBlocked_[i].CopyFrom(peer.GetIsBlockedCallback());
        peerReceive_[i].CopyFrom(peer.GetReceiveCallback());
    }
    // Entry i of the peer lists belongs to the same input as callback i, which is how IsBlocked
    // and Deliver pair a callback with its block and port number.
    SetPeersOf(inports);
}

bool DesOutport::IsBlocked(DesEvent*& event)
{
    bool blocked = false;
    // A peer without a handler leaves the answer so far: true followed by no handler stays true,
    // while true followed by false gives false.
    for (std::size_t i = 0; i < peerIsBlocked_.size(); ++i)
        if (peerIsBlocked_[i].IsSet())
            blocked = peerIsBlocked_[i].Invoke(GetPeerOwner(i), event, GetPeerNumber(i));
    return blocked;
}

// Only one receiver may take the event: a second one would get an event that the first
// already owns or has deleted. An input without a Receive handler cannot take it either.
bool DesOutport::Deliver(DesEvent*& event)
{
    if (peerReceive_.empty() || !peerReceive_.front().IsSet()) {
        delete event;
        event = nullptr;
        return false;
    }
    HXExecBlock* receiver = GetPeerOwner(0);
    // The holder is set before the call, because afterwards the event may no longer exist.
    if (event->GetEntity() != nullptr)
        event->GetEntity()->SetHolder(receiver);
    return peerReceive_.front().Invoke(receiver, event, GetPeerNumber(0));
}

void CreateEntityOutports(DesOutportArray& ports, int count, int first)
{
    // With first = 2 and count = 3 the new ports get 2, 3 and 4, whatever the array already holds.
    for (int i = 0; i < count; ++i) {
        ports.push_back(std::make_unique<DesOutport>());
        ports.back()->SetNumber(first + i);
    }
}

void InitEntityOutports(DesOutportArray& ports, HXExecBlock* owner,
                        NotifyUpstreamCallback notifyUpstream,
                        EntityRequestCallback onEntityRequest, PeekPendingCallback peekPending,
                        const std::string& name)
{
    for (auto& port : ports)
        port->Init(owner, notifyUpstream, onEntityRequest, peekPending, name);
}
