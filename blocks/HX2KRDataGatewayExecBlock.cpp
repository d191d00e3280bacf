/*
 * Copies the input signal into the host's output buffer at each input update. The constructor
 * registers the callback, ConnectPorts finds the source buffer, and the owner supplies the
 * destination through SetHostOutput; both buffers must be known before an update arrives.
 */
#include "blocks/HX2KRDataGatewayExecBlock.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"

HX2KRDataGatewayExecBlock::HX2KRDataGatewayExecBlock(KRExecBlock* ownHostExecBlock,
                                                     KRExecBlock* peerHostExecBlock,
                                                     HXExecContext* context, int portIndex)
    : DataGatewayExecBlock(ownHostExecBlock, peerHostExecBlock, context, portIndex)
{
    updateCallback_.Set(this, &HX2KRDataGatewayExecBlock::OnInputUpdate, GetName());
    // The port is given the address of a member, so this object must stay where it is while the
    // port can call back.
    inputPolicy_ = context->CreateGatewayInport(this, 0, &updateCallback_);
}

void HX2KRDataGatewayExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    inputBuffer_ = RequireBuffer(GetExecContext()->GetInputSignal(this, 0), "input");
}

EventResult HX2KRDataGatewayExecBlock::OnInputUpdate(DesEvent* event)
{
    CopySignal(inputBuffer_, hostOutput_);
    // The callback owns the event it is handed and must free it, or one event would leak per
    // update.
    delete event;
    return EventResult{0.0, false};
}
