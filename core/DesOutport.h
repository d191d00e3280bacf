// An entity output port: its owner's answers to downstream (notification, pull, peek) and
// copies of the IsBlocked and Receive of the input ports it is connected to. An entity goes to
// one receiver: the first connected input port.
#pragma once

#include "core/DesPort.h"
#include "core/PeekResult.h"
#include "core/PortCallback.h"

#include <memory>
#include <string>
#include <vector>

class DesInport;

class DesOutport : public DesPort {
public:
    void Init(HXExecBlock* owner, NotifyUpstreamCallback notifyUpstream,
              EntityRequestCallback onEntityRequest, PeekPendingCallback peekPending,
              std::string name);
    // Replaces any earlier connection.
    void Connect(const std::vector<DesInport*>& inports);

    // The last peer's answer; false when nothing is connected.
    bool IsBlocked(DesEvent*& event);
    // Hands the event to the first connected input, which takes it, and returns its answer
    // (blocked after the arrival); without a receiver the event and its entity are deleted,
    // event becomes null and the answer is false.
    bool Deliver(DesEvent*& event);

    const NotifyUpstreamCallback& GetNotifyUpstreamCallback() const { return notifyUpstream_; }
    const EntityRequestCallback& GetEntityRequestCallback() const { return onEntityRequest_; }
    const PeekPendingCallback& GetPeekPendingCallback() const { return peekPending_; }
    const std::vector<DesInport*>& GetConnectedInports() const { return inports_; }

private:
    NotifyUpstreamCallback notifyUpstream_;       // owner's
    EntityRequestCallback onEntityRequest_;       // owner's
    PeekPendingCallback peekPending_;             // owner's
    std::vector<IsBlockedCallback> peerIsBlocked_;  // one per connected input port
    std::vector<ReceiveCallback> peerReceive_;      // likewise
    std::vector<DesInport*> inports_;               // connected; not owned
};

// Ports of blocks with a variable number of entity outputs; the array owns them.
using DesOutportArray = std::vector<std::unique_ptr<DesOutport>>;
// Appends count ports numbered first, first + 1, ...
void CreateEntityOutports(DesOutportArray& ports, int count, int first);
void InitEntityOutports(DesOutportArray& ports, HXExecBlock* owner,
                        NotifyUpstreamCallback notifyUpstream,
                        EntityRequestCallback onEntityRequest, PeekPendingCallback peekPending,
                        const std::string& name);
