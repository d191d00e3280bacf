/*
 * Links an entity input to the output ports feeding it and relays calls upstream. Connect copies
 * each peer's callbacks, so a handler set on an output port afterwards goes unseen until Connect
 * runs again; requests, peeks and notifications walk those copies by index.
 */
#include "core/DesInport.h"

#include "core/DesOutport.h"
#include "core/HXExecBlock.h"

void DesInport::Init(HXExecBlock* owner, IsBlockedCallback isBlocked, ReceiveCallback receive,
                     std::string name)
{
    SetName(std::move(name));
    SetOwner(owner);
    isBlocked_ = isBlocked;
    receive_ = receive;
}

void DesInport::Connect(const std::vector<DesOutport*>& outports)
{
    outports_ = outports;
    const std::size_t n = outports.size();
    // Assigning n empty callbacks drops the old ones, so going from 3 peers to 1 leaves no stale
    // entry.
    peerNotify_.assign(n, {});
    peerRequest_.assign(n, {});
    peerPeek_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const DesOutport& peer = *outports[i];
        peerNotify_[i].CopyFrom(peer.GetNotifyUpstreamCallback());
        peerRequest_[i].CopyFrom(peer.GetEntityRequestCallback());
        peerPeek_[i].CopyFrom(peer.GetPeekPendingCallback());
    }
    SetPeersOf(outports);
}

// A peer without a handler of the kind asked for is skipped.
void DesInport::RequestFromPeers(DesEvent*& event)
{
    // An answer doesn't end the loop: every peer with a handler gets the same event reference.
    for (std::size_t i = 0; i < peerRequest_.size(); ++i)
        if (peerRequest_[i].IsSet())
            peerRequest_[i].Invoke(GetPeerOwner(i), event, GetPeerNumber(i));
}

PeekResult DesInport::PeekPeers(int mode)
{
    PeekResult result;
    for (std::size_t i = 0; i < peerPeek_.size(); ++i) {
        if (!peerPeek_[i].IsSet())
            continue;
        int peerMode = mode;
        // Overwrites the earlier answer; with three peers of which only the third lacks a handler,
        // the second's stands.
        result = peerPeek_[i].Invoke(GetPeerOwner(i), peerMode, GetPeerNumber(i));
    }
    return result;
}

void DesInport::NotifyUpstream(DesEvent*& event)
{
    for (std::size_t i = 0; i < peerNotify_.size(); ++i)
        if (peerNotify_[i].IsSet())
            peerNotify_[i].Invoke(GetPeerOwner(i), event, GetPeerNumber(i));
}

void CreateEntityInports(DesInportArray& ports, int count, int first)
{
    for (int i = 0; i < count; ++i) {
        ports.push_back(std::make_unique<DesInport>());
        ports.back()->SetNumber(first + i);
    }
}

void InitEntityInports(DesInportArray& ports, HXExecBlock* owner, IsBlockedCallback isBlocked,
                       ReceiveCallback receive, const std::string& name)
{
    // Init moves from its own copy of name, so each port gets the full text.
    for (auto& port : ports)
        port->Init(owner, isBlocked, receive, name);
}
