// Signal ports that carry attribute values: their dims and complexity are left to
// propagation, and they join the subgraph's boundary ports so that the property mediator
// gives them those of the attributes' signals elsewhere in the subgraph. A port hidden on the
// block is left alone.
#pragma once

class HXBlock;
class HXCompSubgraph;

void SetDynamicInputPort(HXBlock& block, int logicalIndex);
void SetDynamicOutputPort(HXBlock& block, int logicalIndex);
void AddBoundaryInput(const HXBlock& block, HXCompSubgraph* subgraph, int logicalIndex);
void AddBoundaryOutput(const HXBlock& block, HXCompSubgraph* subgraph, int logicalIndex);
