/*
 * Turns a block's logical port number into its graphical index, then either leaves that port's
 * dims and complexity open for propagation or adds the port to a subgraph's boundary ports.
 */
#include "blocks/AttributeSignalPorts.h"

#include "framework/HXBlock.h"
#include "framework/HXCompSubgraph.h"

#include <korrin/block/kn_dims.h>

void SetDynamicInputPort(HXBlock& block, int logicalIndex)
{
    const int port = block.getGrInpPortIdxFromLogicalInpPortIdx(logicalIndex);
    // A negative index means the block currently has no such port, so there is nothing to set.
    if (port < 0)
        return;
    block.setPreCompInputPortDims(port, KrDims::DYN_DIMS);
    block.setPreCompInputPortComplexSignal(port, -1);
}

void SetDynamicOutputPort(HXBlock& block, int logicalIndex)
{
    const int port = block.getGrOutPortIdxFromLogicalOutPortIdx(logicalIndex);
    if (port < 0)
        return;
    block.setPreCompOutputPortDims(port, KrDims::DYN_DIMS);
    block.setPreCompOutputPortComplexSignal(port, -1);
}

void AddBoundaryInput(const HXBlock& block, HXCompSubgraph* subgraph, int logicalIndex)
{
    const int index = block.getGrInpPortIdxFromLogicalInpPortIdx(logicalIndex);
    if (knPort_tag* port = block.getGrInputPort(index))
        subgraph->AddBoundaryPort(port);
}

void AddBoundaryOutput(const HXBlock& block, HXCompSubgraph* subgraph, int logicalIndex)
{
    const int index = block.getGrOutPortIdxFromLogicalOutPortIdx(logicalIndex);
    // The subgraph gets a port only when the lookup yields one; a null result adds nothing.
    if (knPort_tag* port = block.getGrOutputPort(index))
        subgraph->AddBoundaryPort(port);
}
