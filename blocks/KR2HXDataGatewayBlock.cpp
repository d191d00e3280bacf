/*
 * Builds and draws the host-side gateway for data signals and creates its run-time partner.
 * CreatePrototype sets up the ports, dialog and option bits; CreateGatewayExecBlock later resolves
 * the link between this gateway and the subgraph block's input, then passes the result to the new
 * exec block.
 */
#include "blocks/KR2HXDataGatewayBlock.h"

#include "blocks/KR2HXDataGatewayExecBlock.h"
#include "framework/HXExecSimulationContext.h"

KRBlock* KR2HXDataGatewayBlock::CreatePrototype(KRBlockContext* context)
{
    auto* block = new KR2HXDataGatewayBlock("KR2HXGateway", context);
    block->DeclarePortsAndDialog("KR To HX", "Korrin to Halvex gateway.");
    block->setOptionBits(KROptionWord::DialogInfo, 0x400);
    block->setOptionBits(KROptionWord::Block, 0x1000);
    return block;
}

KR2HXDataGatewayBlock::KR2HXDataGatewayBlock(const std::string& typeName,
                                             KRBlockContext* context)
    : DataGatewayBlock(typeName, context, Kind::KR2HXData, true)
{
}

KRBlock* KR2HXDataGatewayBlock::Copy() const
{
    return new KR2HXDataGatewayBlock(*this);
}

void KR2HXDataGatewayBlock::Draw(knWindow* window, const knRect& iconRect)
{
    // Corners in unit coordinates rather than pixels, so one constant list serves icons of
    // different sizes.
    static const std::vector<UnitPoint> kBolt = {{-0.1, 1.0},  {-0.45, 0.0}, {-0.11, 0.0},
                                                 {-0.8, -1.0}, {0.35, 0.25}, {0.0, 0.25},
                                                 {0.5, 1.0}};
    DrawFrameAndPolygon(window, iconRect, kBolt, 0);
}

HXExecBlock* KR2HXDataGatewayBlock::CreateGatewayExecBlock(KRBlock* peer, int port)
{
    const PeerSignal signal = LinkToSubgraphInput(*peer, port);
    auto* block = new KR2HXDataGatewayExecBlock(signal.ownExecBlock, signal.peerExecBlock,
                                                &HXExecSimulationContext::GetInstance(), port);
    block->SetSignal(signal.width, signal.dataType, signal.numDoubles);
    // The exec block keeps this pointer and does not copy the data, so the host's buffer must
    // outlive its use in LatchInput.
    block->SetHostInput(signal.hostBuffer);
    SetExecBlock(block);
    return block;
}
