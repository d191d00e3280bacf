/*
 * Sets up a gateway that passes discrete-event function calls to a host subsystem. Two run-time
 * objects are involved: the host execution object, made first, forwards the calls, and the
 * discrete-event exec block, made at link time, disposes of the triggers. CreateGatewayExecBlock
 * joins them to the same peer and port.
 */
#include "blocks/HX2KRFcnCallGatewayBlock.h"

#include "blocks/HX2KRFcnCallGatewayExecBlock.h"
#include "blocks/HX2KRFcnCallGatewayKRExecBlock.h"
#include "framework/HXExecSimulationContext.h"

KRBlock* HX2KRFcnCallGatewayBlock::CreatePrototype(KRBlockContext* context)
{
    auto* block = new HX2KRFcnCallGatewayBlock("HX2KRFcnCallGateway", context);
    block->DeclarePortsAndDialog("Halvex Function-Call to\nKorrin Function-Call",
                                 "Halvex function-call to Korrin function-call gateway.");
    block->setOptionBits(KROptionWord::DialogInfo, 0x400);
    block->setOptionBits(KROptionWord::Block, 0x6100c);
    return block;
}

HX2KRFcnCallGatewayBlock::HX2KRFcnCallGatewayBlock(const std::string& typeName,
                                                   KRBlockContext* context)
    : FcnCallGatewayBlock(typeName, context, Kind::HX2KRFcnCall, false, "fout")
{
}

KRBlock* HX2KRFcnCallGatewayBlock::Copy() const { return new HX2KRFcnCallGatewayBlock(*this); }

// The object starts with no peer; a call that reaches it before CreateGatewayExecBlock has set one
// raises an error.
KRExecBlock* HX2KRFcnCallGatewayBlock::CreateExecutionBlock()
{
    return new HX2KRFcnCallGatewayKRExecBlock;
}

HXExecBlock* HX2KRFcnCallGatewayBlock::CreateGatewayExecBlock(KRBlock* peer, int port)
{
    KRExecBlock& own = HostExecBlockOf(*this);
    // Only the type made by CreateExecutionBlock has SetPeer, so the cast confirms that the
    // gateway's host object is of that type before it is linked.
    auto* host = dynamic_cast<HX2KRFcnCallGatewayKRExecBlock*>(&own);
    if (host == nullptr)
        RaiseGatewayError("The host execution object of gateway '" + getFullPath() +
                          "' cannot pass function calls on.");
    KRExecBlock& peerHost = HostExecBlockOf(*peer);
    // The host object and the exec block get the same peer and port: the host object uses them to
    // forward calls, the exec block only keeps them for queries.
    host->SetPeer(peerHost, port);
    auto* block = new HX2KRFcnCallGatewayExecBlock(&own, &peerHost,
                                                   &HXExecSimulationContext::GetInstance(), port);
    SetExecBlock(block);
    return block;
}
