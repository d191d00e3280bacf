// The code of the discrete-event subgraph block in a generated program: it sets the run-time
// up from the subgraph's tables at start and, at every hit, sets the run-time's clock, hands
// the host inputs to their gateways and announces them to the reactive inputs they feed (all
// of them at the first hit, inside the initial-value pass; those with a sample hit after it),
// runs the events due and asks for the next hit at the next event.
#pragma once

#include "codegen/GNXCodeGen.h"

class HXExecSubgraph;
class KRBlock;

class GNXHXSubgraphBlock : public GNX::Block {
public:
    // Writes nothing but the code; the tables are written by the block's code slot.
    static void ConstructCode(knGNXBlock* codeBlock, const KRBlock& subgraphBlock, const HXExecSubgraph& subgraph,
                              const CGFn_BlockFunctionTable* table = GNX::get_BlockFunctionTable_for_builtin_blocks());

    GNXHXSubgraphBlock(CGFn_Block* handle, const KRBlock& subgraphBlock, const HXExecSubgraph& subgraph);

protected:
    void EmitStartCode() override;
    void EmitInitializeCode() override;
    void EmitOutputCode() override;
    void EmitTerminateCode() override;

private:
    void EmitGatewayInputCopies();
    void EmitInputReactiveCode(int input);
    // An export of the run-time without result.
    static GNX::Function RunTimeFunction(const char* name, const std::vector<GNX::Type>& arguments);

    const KRBlock& subgraphBlock_;
    const HXExecSubgraph& subgraph_;
};
