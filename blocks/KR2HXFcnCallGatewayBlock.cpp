/*
 * Sets up the host side of a function-call gateway and pairs it with its run-time block. The host
 * execution object made by CreateExecutionBlock is what the run-time block later uses to make its
 * calls, so the two factories depend on each other.
 */
#include "blocks/KR2HXFcnCallGatewayBlock.h"

#include "blocks/KR2HXFcnCallGatewayExecBlock.h"
#include "framework/HXExecSimulationContext.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

KRBlock* KR2HXFcnCallGatewayBlock::CreatePrototype(KRBlockContext* context)
{
    auto* block = new KR2HXFcnCallGatewayBlock("KR2HXFcnCallGateway", context);
    block->DeclarePortsAndDialog("Korrin Function-Call to\nHalvex Function-Call",
                                 "Korrin to Halvex gateway.");
    block->setOptionBits(KROptionWord::DialogInfo, 0x400);
    block->setOptionBits(KROptionWord::Block, 0x1000);
    return block;
}

KR2HXFcnCallGatewayBlock::KR2HXFcnCallGatewayBlock(const std::string& typeName,
                                                   KRBlockContext* context)
    : FcnCallGatewayBlock(typeName, context, Kind::KR2HXFcnCall, true, "fin")
{
}

KRBlock* KR2HXFcnCallGatewayBlock::Copy() const { return new KR2HXFcnCallGatewayBlock(*this); }

KRExecBlock* KR2HXFcnCallGatewayBlock::CreateExecutionBlock() { return new KRFcnCallExecBlock; }

HXExecBlock* KR2HXFcnCallGatewayBlock::CreateGatewayExecBlock(KRBlock* peer, int port)
{
    // The order of the first two arguments matters: the gateway's own host object makes the calls,
    // while the peer's is only stored. Both have the same pointer type, so the compiler would not
    // notice a swap.
    auto* block = new KR2HXFcnCallGatewayExecBlock(&HostExecBlockOf(*this), &HostExecBlockOf(*peer),
                                                   &HXExecSimulationContext::GetInstance(), port);
    SetExecBlock(block);
    return block;
}
