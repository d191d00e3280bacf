/*
 * Carries a host signal across in two separate steps: LatchInput fills the output buffer, and
 * PropagateInput samples and announces it. A propagation therefore shows the value latched last.
 */
#include "blocks/KR2HXDataGatewayExecBlock.h"

#include "core/HXExecContext.h"
#include "core/OutputToPort.h"

KR2HXDataGatewayExecBlock::KR2HXDataGatewayExecBlock(KRExecBlock* ownHostExecBlock,
                                                     KRExecBlock* peerHostExecBlock,
                                                     HXExecContext* context, int portIndex)
    : DataGatewayExecBlock(ownHostExecBlock, peerHostExecBlock, context, portIndex),
      outputPolicy_(context->CreateGatewayOutport(this, 0))
{
}

void KR2HXDataGatewayExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    // The buffer pointer is null until this point, so LatchInput may run only after the ports are
    // connected.
    outputBuffer_ = RequireBuffer(GetExecContext()->GetOutputSignal(this, 0), "output");
}

void KR2HXDataGatewayExecBlock::PropagateInput(int /*index*/)
{
    // Sampling comes first so that inputs notified by Publish find the new value.
    outputPolicy_->SampleLine();
    outputPolicy_->Publish();
}

void KR2HXDataGatewayExecBlock::LatchInput()
{
    CopySignal(hostInput_, outputBuffer_);
}
