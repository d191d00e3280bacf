// An entity input port: its owner's IsBlocked and Receive, and copies of the callbacks of the
// output ports it is connected to, through which it pulls, peeks and notifies upstream.
#pragma once

#include "core/DesPort.h"
#include "core/PeekResult.h"
#include "core/PortCallback.h"

#include <memory>
#include <string>
#include <vector>

class DesOutport;

class DesInport : public DesPort {
public:
    void Init(HXExecBlock* owner, IsBlockedCallback isBlocked, ReceiveCallback receive,
              std::string name);
    // Replaces any earlier connection.
    void Connect(const std::vector<DesOutport*>& outports);

    // Asks every peer, in connection order, for its next entity.
    void RequestFromPeers(DesEvent*& event);
    // The last peer's answer; empty when nothing is connected.
    PeekResult PeekPeers(int mode);
    void NotifyUpstream(DesEvent*& event);

    const IsBlockedCallback& GetIsBlockedCallback() const { return isBlocked_; }
    const ReceiveCallback& GetReceiveCallback() const { return receive_; }
    const std::vector<DesOutport*>& GetConnectedOutports() const { return outports_; }

private:
    IsBlockedCallback isBlocked_;                      // owner's
    ReceiveCallback receive_;                          // owner's
    std::vector<NotifyUpstreamCallback> peerNotify_;   // one per connected output port
    std::vector<EntityRequestCallback> peerRequest_;   // likewise
    std::vector<PeekPendingCallback> peerPeek_;        // likewise
    std::vector<DesOutport*> outports_;                // connected; not owned
};

// Ports of blocks with a variable number of entity inputs; the array owns them.
using DesInportArray = std::vector<std::unique_ptr<DesInport>>;
// Appends count ports numbered first, first + 1, ...
void CreateEntityInports(DesInportArray& ports, int count, int first);
void InitEntityInports(DesInportArray& ports, HXExecBlock* owner, IsBlockedCallback isBlocked,
                       ReceiveCallback receive, const std::string& name);
