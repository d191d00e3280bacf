// The exec block of an "HX2KRFcnCallGateway". The host call itself goes through the gateway's
// host object; the discrete-event trigger that follows reaches input 0, whose direct update
// runs OnFunctionCall at once, which only disposes of the event. No parameter set.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class ReactiveInportPolicy;

class HX2KRFcnCallGatewayExecBlock : public HXExecBlock {
public:
    HX2KRFcnCallGatewayExecBlock(KRExecBlock* ownHostExecBlock, KRExecBlock* peerHostExecBlock,
                                 HXExecContext* context, int portIndex);

    EventResult OnFunctionCall(DesEvent* event);

    KRExecBlock* GetPeerHostExecBlock() const { return peerHostExecBlock_; }
    int GetPortIndex() const { return portIndex_; }

private:
    KRExecBlock* peerHostExecBlock_;  // the subgraph block's; not owned
    int portIndex_;                   // the gateway's output on the subgraph block
    EventCallback callback_;          // named after the block
    boost::shared_ptr<ReactiveInportPolicy> input_;  // input 0, function calls, direct
};
