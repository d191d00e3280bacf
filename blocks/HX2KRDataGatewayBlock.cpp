/*
 * Takes a discrete-event signal out to the host through an output of the enclosing subgraph block.
 * CreatePrototype sets up the ports and option bits. CreateGatewayExecBlock then links the gateway
 * to one subgraph output and records peer and port in the exec block. GNXCG reads both back from
 * there, so code can be generated only after linking.
 */
#include "blocks/HX2KRDataGatewayBlock.h"

#include "blocks/HX2KRDataGatewayExecBlock.h"
#include "codegen/GNXHXBlock.h"
#include "framework/HXExecSimulationContext.h"

#include <korrin/sim/kr_exec_block.h>

KRBlock* HX2KRDataGatewayBlock::CreatePrototype(KRBlockContext* context)
{
    auto* block = new HX2KRDataGatewayBlock("HX2KRGateway", context);
    block->DeclarePortsAndDialog("HX to KR", "Halvex to Korrin gateway.");
    block->setOptionBits(KROptionWord::DialogInfo, 0x400 | 0x2);
    block->clearOptionBits(KROptionWord::Block, 0x2000);
    block->setOptionBits(KROptionWord::Block, 0x1000);
    return block;
}

HX2KRDataGatewayBlock::HX2KRDataGatewayBlock(const std::string& typeName,
                                             KRBlockContext* context)
    : DataGatewayBlock(typeName, context, Kind::HX2KRData, false)
{
}

KRBlock* HX2KRDataGatewayBlock::Copy() const
{
    return new HX2KRDataGatewayBlock(*this);
}

void HX2KRDataGatewayBlock::Draw(knWindow* window, const knRect& iconRect)
{
    // The points are in unit coordinates around the icon's centre. The shaft runs from x -0.9 to 0
    // with half-height 0.1; the head widens to 0.52 at x 0 and ends in its tip at (0.9, 0).
    static const std::vector<UnitPoint> kArrow = {{-0.9, 0.1}, {0.0, 0.1},   {0.0, 0.52},
                                                  {0.9, 0.0},  {0.0, -0.52}, {0.0, -0.1},
                                                  {-0.9, -0.1}};
    DrawFrameAndPolygon(window, iconRect, kArrow, getGrOrientation());
}

HXExecBlock* HX2KRDataGatewayBlock::CreateGatewayExecBlock(KRBlock* peer, int port)
{
    // The link result carries both host exec blocks, the signal's shape and type, and the host
    // buffer, so everything set below describes the same subgraph output.
    const PeerSignal signal = LinkToSubgraphOutput(*peer, port);
    auto* block = new HX2KRDataGatewayExecBlock(signal.ownExecBlock, signal.peerExecBlock,
                                                &HXExecSimulationContext::GetInstance(), port);
    // Signal size and destination must be in place before the first input update, which copies
    // straight into the buffer.
    block->SetSignal(signal.width, signal.dataType, signal.numDoubles);
    block->SetHostOutput(signal.hostBuffer);
    SetExecBlock(block);
    return block;
}

void HX2KRDataGatewayBlock::GNXCG(knGNXBlock* codeBlock)
{
    // A dynamic_cast of a null pointer gives null, so the one test below covers both a gateway
    // without an exec block and one whose exec block has another type.
    const auto* execBlock = dynamic_cast<const HX2KRDataGatewayExecBlock*>(GetExecBlock());
    const KRExecBlock* peer = execBlock != nullptr ? execBlock->GetPeerHostExecBlock() : nullptr;
    // The peer and its block are both dereferenced further down, so either one being null has to
    // end in the error here.
    if (peer == nullptr || peer->getBlock() == nullptr)
        RaiseGatewayError("The gateway has no subgraph block to generate code for.");
    GNXHX2KRDataGateway::ConstructCode(codeBlock, *peer->getBlock(), execBlock->GetPortIndex());
}
