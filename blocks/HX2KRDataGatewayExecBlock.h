// The exec block of an "HX2KRGateway": it hands one discrete-event signal to the host. Every
// update of its input runs at once (direct update) and copies the input port's buffer into the
// subgraph block's host output buffer, so the host sees the change within the same step. It
// schedules no events.
#pragma once

#include "blocks/DataGatewayExecBlock.h"

#include "core/EventCallback.h"

#include <boost/shared_ptr.hpp>

class GatewayInportPolicy;

class HX2KRDataGatewayExecBlock : public DataGatewayExecBlock {
public:
    HX2KRDataGatewayExecBlock(KRExecBlock* ownHostExecBlock, KRExecBlock* peerHostExecBlock,
                              HXExecContext* context, int portIndex);

    void SetHostOutput(double* buffer) { hostOutput_ = buffer; }

    void ConnectPorts() override;
    EventResult OnInputUpdate(DesEvent* event);

private:
    const double* inputBuffer_ = nullptr;  // input 0's buffer; the host's
    double* hostOutput_ = nullptr;         // the subgraph block's output buffer; the host's
    EventCallback updateCallback_;         // named after the block
    boost::shared_ptr<GatewayInportPolicy> inputPolicy_;  // input 0
};
