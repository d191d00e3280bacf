// The domain's compile-time manager: it tells the host which blocks are the domain's, which
// are its gateways and which host blocks may run inside a discrete-event subgraph, checks the
// model configuration first when that check is switched on, and makes the compile subgraphs.
#pragma once

#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>

class HXCompDomainMgr : public DACompDomainMgr {
public:
    HXCompDomainMgr() = default;
    HXCompDomainMgr(const HXCompDomainMgr& other) = default;

    DACompDomainMgr* clone() const override;
    const char* GetDomainName() const override;
    int GetSubgraphBlockLevel() const override { return 6; }
    bool HasSubgraphs() const override { return true; }
    int GetCompileFlags() const override { return 0; }
    // The configuration check when switched on, then the host's partitioning steps.
    void PartitionSubgraphs() override;
    void ConnectSubgraphs() override;
    bool IsInternalFeatureOn() const override;
    // Gateways by type name; domain blocks by domain name.
    bool IsInputGateway(KRBlock* block) const override;
    bool IsOutputGateway(KRBlock* block) const override;
    bool IsDomainBlock(KRBlock* block) const override;
    // Simple host math blocks of one ZOH-continuous, inherited or triggered sample time, and
    // function-call or atomic subsystems, run inside the neighbouring subgraph.
    bool CanJoinSubgraph(KRBlock* block) const override;
    DomainSubgraph* CreateSubgraph() override;

    // Raises "Halvex:UnsupportedOptimization" when the host says the model uses an
    // optimisation the domain cannot run with, and "Halvex:ConfigurationCheckError" when its
    // answer is missing or not a number.
    void CheckModelConfiguration() const;
    // Every subgraph's exec graph, in creation order.
    void BuildExecGraphs();
};
