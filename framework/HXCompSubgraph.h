// One discrete-event subgraph of a compiled model. At compile time it gathers the member
// blocks' signal ports whose dims and complexity must agree across the subgraph's border and
// has the host feed them to one property mediator; at link time it builds the subgraph's exec
// graph inside the exec subgraph of its subgraph block: gateways first in the subgraph block's
// port order (data inputs, function-call inputs, data outputs, function-call outputs), then
// members, then absorbed host blocks, each filed under its host block, and then every port
// connected with no event left pending.
#pragma once

#include <korrin/model/kr_domain_subgraph.h>

#include <cstdint>
#include <string>
#include <vector>

class HXCompDomainMgr;
class HXExecBlock;
class HXExecSubgraph;
class HXSubgraphExecBlock;

class HXCompSubgraph : public DomainSubgraph {
public:
    // Numbered after the subgraphs the manager holds so far.
    explicit HXCompSubgraph(HXCompDomainMgr* mgr);
    ~HXCompSubgraph() override;

    // The compile subgraph, of any model compiled and not yet destroyed, that has the block
    // among its members; null when none has. Blocks read compile-time settings through it.
    static const HXCompSubgraph* FindHolding(const KRBlock* block);

    void Initialize() override;
    void SetInputSampleTimeIndexes(const std::vector<std::int32_t>& indexes) override;
    bool IsExecutable() const override { return true; }

    // Compile time: member blocks add the ports the mediator must see.
    void AddBoundaryPort(knPort_tag* port) { boundaryPorts_.push_back(port); }
    const std::vector<knPort_tag*>& GetBoundaryPorts() const { return boundaryPorts_; }
    const std::vector<std::int32_t>& GetInputSampleTimeIndexes() const { return inputSampleTimeIndexes_; }
    // The host environment showed figure windows when the subgraph was initialised.
    bool GetFigureWindowFlag() const { return figureWindowFlag_; }

    // Link time. Raises "HalvexDDv2:BlockError" naming the block when a block gives no exec
    // block or the host's execution object is not the one expected.
    void BuildExecGraph();
    HXSubgraphExecBlock& GetSubgraphExecBlock() const;
    void CreateMemberExecBlock(HXExecSubgraph& subgraph, KRBlock* block);
    void CreateHostBlockExecBlock(HXExecSubgraph& subgraph, KRBlock* block);
    // Files the gateway's exec block as port index of the subgraph block and appends it.
    void CreateGatewayExecBlock(HXExecSubgraph& subgraph, KRBlock* gateway, int index,
                                std::vector<HXExecBlock*>& list);

    // Code generation, after link: writes the subgraph's tables into the file the host
    // environment names for name. Refuses a subgraph a generated program cannot run
    // ("Halvex:NotGeneratable"); the members' parameter injectors live only during the call.
    void GenerateCode(const std::string& name) const;

private:
    std::vector<knPort_tag*> boundaryPorts_;            // not owned: ports of member blocks
    std::vector<std::int32_t> inputSampleTimeIndexes_;  // one per data input of the block
    bool figureWindowFlag_ = false;                     // the host shows figure windows
};
