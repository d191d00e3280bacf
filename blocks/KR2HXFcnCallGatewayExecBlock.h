// The exec block of a "KR2HXFcnCallGateway": a host function call at the subgraph block's
// input for this gateway propagates here and is published on function-call output 0, which
// runs what the host connected to the gateway's own host object and then triggers every
// discrete-event input connected to output 0. No parameter set; schedules no events.
#pragma once

#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class FunctionCallOutportPolicy;

class KR2HXFcnCallGatewayExecBlock : public HXExecBlock {
public:
    // ownHostExecBlock must make function calls.
    KR2HXFcnCallGatewayExecBlock(KRExecBlock* ownHostExecBlock, KRExecBlock* peerHostExecBlock,
                                 HXExecContext* context, int portIndex);

    void PropagateInput(int index) override;

    KRExecBlock* GetPeerHostExecBlock() const { return peerHostExecBlock_; }
    int GetPortIndex() const { return portIndex_; }

private:
    KRExecBlock* peerHostExecBlock_;  // the subgraph block's; not owned
    int portIndex_;                   // the gateway's input on the subgraph block
    boost::shared_ptr<FunctionCallOutportPolicy> call_;  // output 0
};
