/*
 * Lets a subgraph block report its subgraph's gateways and lets hooks take over how its port
 * sample times are set. Without a subgraph the gateway lists are empty, and without a hook the
 * base class handles the sample time.
 */
#include <korrin/model/kr_domain_subgraph_block.h>

namespace {
const std::vector<KRBlock*>& noBlocks()
{
    // Static, because the getters return references that must outlast the call.
    static const std::vector<KRBlock*> none;
    return none;
}
}  // namespace

void setSubgraphBlockCompInputPortSampleTime(DomainSubgraphBlock* block, int port, const knSampleTimePtr& ts)
{
    block->setCompInputPortTs(port, ts);
}

void setSubgraphBlockCompOutputPortSampleTime(DomainSubgraphBlock* block, int port, const knSampleTimePtr& ts)
{
    block->setCompOutputPortTs(port, ts);
}

// The copy takes over the hooks but not the subgraph, which belongs to the original block alone.
DomainSubgraphBlock::DomainSubgraphBlock(const DomainSubgraphBlock& other)
    : DomainBlockBase(other), inputTsHook_(other.inputTsHook_), outputTsHook_(other.outputTsHook_)
{
}

const std::vector<KRBlock*>& DomainSubgraphBlock::getDataInputGateways() const
{
    return subgraph_ ? subgraph_->getDataInputGateways() : noBlocks();
}
const std::vector<KRBlock*>& DomainSubgraphBlock::getDataOutputGateways() const
{
    return subgraph_ ? subgraph_->getDataOutputGateways() : noBlocks();
}
const std::vector<KRBlock*>& DomainSubgraphBlock::getFcnCallInputGateways() const
{
    return subgraph_ ? subgraph_->getFcnCallInputGateways() : noBlocks();
}
const std::vector<KRBlock*>& DomainSubgraphBlock::getFcnCallOutputGateways() const
{
    return subgraph_ ? subgraph_->getFcnCallOutputGateways() : noBlocks();
}

void DomainSubgraphBlock::setCompInputPortTsFcn(int port, const knSampleTimePtr& ts)
{
    // A hook replaces the base handling entirely; nothing is set afterwards unless the hook does
    // it.
    if (inputTsHook_)
        inputTsHook_(this, port, ts);
    else
        DomainBlockBase::setCompInputPortTsFcn(port, ts);
}

void DomainSubgraphBlock::setCompOutputPortTsFcn(int port, const knSampleTimePtr& ts)
{
    // Decided separately from the input side, so a block can have a hook for one direction only.
    if (outputTsHook_)
        outputTsHook_(this, port, ts);
    else
        DomainBlockBase::setCompOutputPortTsFcn(port, ts);
}
