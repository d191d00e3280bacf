// "HXSubgraph": the block that stands for one discrete-event subgraph in the compiled model.
// Its inputs are the subgraph's input gateways, data first and function calls after them; its
// outputs likewise. It runs at every major step (ZOH-continuous) and at the variable hits its
// execution object, an HXSubgraphExecBlock, asks for. Never placed by a user.
#pragma once

#include <korrin/model/kr_domain_subgraph_block.h>

class HXSubgraphBlock : public DomainSubgraphBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    HXSubgraphBlock(const std::string& typeName, KRBlockContext* context);
    HXSubgraphBlock(const HXSubgraphBlock& other) = default;

    KRExecBlock* CreateExecutionBlock() override;
    KRBlock* Copy() const override;
    // Declares the one work vector, the first-hit flag of generated code.
    void DoPostPropagationTasks() override;
    // Ports from the gateway counts and the two sample times.
    void InitOrCheckPreCompileData() override;
    // Writes the subgraph's tables, then the code that drives the generated run-time.
    void GNXCG(knGNXBlock* codeBlock) override;
};
