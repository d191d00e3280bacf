// The exec block of a "KR2HXGateway": it brings one host signal into the discrete-event
// domain. Latching (every host step and the initial-value pass) copies the subgraph block's
// host input into the gateway's output port buffer; propagation (the steps where the input
// has a sample hit) samples that buffer and publishes it, which notifies the reactive inputs
// connected to output 0. It schedules no events.
#pragma once

#include "blocks/DataGatewayExecBlock.h"

#include <boost/shared_ptr.hpp>

class GatewayOutportPolicy;

class KR2HXDataGatewayExecBlock : public DataGatewayExecBlock {
public:
    KR2HXDataGatewayExecBlock(KRExecBlock* ownHostExecBlock, KRExecBlock* peerHostExecBlock,
                              HXExecContext* context, int portIndex);

    void SetHostInput(const double* buffer) { hostInput_ = buffer; }

    void ConnectPorts() override;
    void PropagateInput(int index) override;
    void LatchInput() override;

private:
    const double* hostInput_ = nullptr;     // the subgraph block's input buffer; the host's
    double* outputBuffer_ = nullptr;        // output 0's buffer; the host's
    boost::shared_ptr<GatewayOutportPolicy> outputPolicy_;  // output 0
};
