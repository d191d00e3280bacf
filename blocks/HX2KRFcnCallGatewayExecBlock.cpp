/*
 * Receives the function-call trigger on input 0 and frees it, doing no other work. The constructor
 * ties the input to OnFunctionCall and keeps the peer and port for callers that ask.
 */
#include "blocks/HX2KRFcnCallGatewayExecBlock.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"

HX2KRFcnCallGatewayExecBlock::HX2KRFcnCallGatewayExecBlock(KRExecBlock* ownHostExecBlock,
                                                           KRExecBlock* peerHostExecBlock,
                                                           HXExecContext* context, int portIndex)
    : HXExecBlock(context, boost::shared_ptr<HXBlockParams>(), ownHostExecBlock),
      peerHostExecBlock_(peerHostExecBlock),
      portIndex_(portIndex)
{
    // The callback is bound before the port gets its address, so the port is never given an
    // unbound callback.
    callback_.Set(this, &HX2KRFcnCallGatewayExecBlock::OnFunctionCall, GetName());
    input_ = context->CreateUnlistedReactiveInport(this, 0, kUpdateFunctionCall, kEdgeEither,
                                                   kExecuteDirect, 0, &callback_);
}

EventResult HX2KRFcnCallGatewayExecBlock::OnFunctionCall(DesEvent* event)
{
    // The event ends here: nothing passes it on, so it has to be freed.
    delete event;
    return EventResult{0.0, false};
}
