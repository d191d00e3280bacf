// The host execution object of an "HX2KRFcnCallGateway". A discrete-event function-call
// output connected to the gateway calls it at its input; it passes the call, and the enable,
// disable, start and initialize notices, on to the subgraph block's function-call output that
// stands for the gateway, and so to the host subsystem connected there. Its own start,
// initialize, enable and disable do nothing.
#pragma once

#include <korrin/sim/kr_fcn_call_exec_block.h>

class HX2KRFcnCallGatewayKRExecBlock : public KRFcnCallExecBlock {
public:
    // Set when the gateway's exec block is made at link time. A peer that makes no function
    // calls is kept as none.
    void SetPeer(KRExecBlock& peer, int port);
    bool HasPeer() const { return peer_ != nullptr; }

    void Start() override {}
    void Initialize() override {}
    void Enable() override {}
    void Disable() override {}

    // Each raises "HalvexDDv2:BlockError" naming the gateway when there is no peer to pass
    // the call on to.
    void runFcnCallAtInputPort(int port, int element, int task) override;
    void enableFcnCallAtInputPort(int port, int element, int task, int flags) override;
    void disableFcnCallAtInputPort(int port, int element, int task, int flags) override;
    void startFcnCallAtInputPort(int port, int element) override;
    void initializeFcnCallAtInputPort(int port, int element, int flags, int firstTime) override;

private:
    KrFcnCallExecInfo& Peer() const;

    KrFcnCallExecInfo* peer_ = nullptr;  // the subgraph block's; not owned
    int port_ = -1;                      // the subgraph block's function-call output
};
