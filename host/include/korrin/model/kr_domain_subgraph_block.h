// The block that stands for a domain subgraph in the compiled model: its inputs are the
// subgraph's input gateways (data first, then function calls), its outputs the output
// gateways. The host makes one per subgraph from the domain's prototype.
#pragma once

#include <korrin/block/kr_block.h>
#include <korrin/model/kr_domain_subgraph.h>

#include <vector>

class DomainSubgraphBlock;

// Where a compiled port's sample time goes; the host calls it for each port in propagation.
using knSubgraphPortTsHook = void (*)(DomainSubgraphBlock* block, int port, const knSampleTimePtr& ts);

// The host's hooks: they record the port's sample time and leave the block's own alone.
void setSubgraphBlockCompInputPortSampleTime(DomainSubgraphBlock* block, int port, const knSampleTimePtr& ts);
void setSubgraphBlockCompOutputPortSampleTime(DomainSubgraphBlock* block, int port, const knSampleTimePtr& ts);

class DomainSubgraphBlock : public DomainBlockBase {
public:
    DomainSubgraphBlock(const std::string& typeName, KRBlockContext* context) : DomainBlockBase(typeName, context) {}
    // A copy stands for no subgraph until the host gives it one; the hooks come along.
    DomainSubgraphBlock(const DomainSubgraphBlock& other);

    DomainSubgraph* getSubgraph() const { return subgraph_; }
    void setSubgraph(DomainSubgraph* subgraph) { subgraph_ = subgraph; }
    // The subgraph's gateway lists; empty without a subgraph.
    const std::vector<KRBlock*>& getDataInputGateways() const;
    const std::vector<KRBlock*>& getDataOutputGateways() const;
    const std::vector<KRBlock*>& getFcnCallInputGateways() const;
    const std::vector<KRBlock*>& getFcnCallOutputGateways() const;

    void setCompInputPortSampleTimeHook(knSubgraphPortTsHook hook) { inputTsHook_ = hook; }
    void setCompOutputPortSampleTimeHook(knSubgraphPortTsHook hook) { outputTsHook_ = hook; }

    // Through the hooks when set, else the host block's defaults.
    void setCompInputPortTsFcn(int port, const knSampleTimePtr& ts) override;   // 40
    void setCompOutputPortTsFcn(int port, const knSampleTimePtr& ts) override;  // 46
    // Its ports take what the gateways' signals have; nothing flows through the block itself.
    bool getUseDefaultDimsProp() const override { return false; }             // 74

private:
    DomainSubgraph* subgraph_ = nullptr;  // owned by its compile manager
    knSubgraphPortTsHook inputTsHook_ = nullptr;
    knSubgraphPortTsHook outputTsHook_ = nullptr;
};
