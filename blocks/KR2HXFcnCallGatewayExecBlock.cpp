/*
 * Turns a propagated host function call into a publication on the function-call output, which the
 * constructor creates and PropagateInput fires.
 */
#include "blocks/KR2HXFcnCallGatewayExecBlock.h"

#include "core/HXExecContext.h"
#include "core/OutputToPort.h"

KR2HXFcnCallGatewayExecBlock::KR2HXFcnCallGatewayExecBlock(KRExecBlock* ownHostExecBlock,
                                                           KRExecBlock* peerHostExecBlock,
                                                           HXExecContext* context, int portIndex)
    : HXExecBlock(context, boost::shared_ptr<HXBlockParams>(), ownHostExecBlock),
      peerHostExecBlock_(peerHostExecBlock),
      portIndex_(portIndex),
      call_(context->CreateFunctionCallOutport(this, 0))
{
}

// The index is ignored because the gateway has a single output to fire; no value is sampled first,
// as a call carries none.
void KR2HXFcnCallGatewayExecBlock::PropagateInput(int /*index*/) { call_->Publish(); }
