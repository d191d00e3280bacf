// One subgraph a domain's compile manager found: its blocks by role and the subgraph block
// that stands for it in the compiled model. Virtual slot order is the host's.
#pragma once

#include <cstdint>
#include <vector>

class DACompDomainMgr;
class DomainSubgraphBlock;
class KRBlock;
struct knPort_tag;

class DomainSubgraph {
public:
    DomainSubgraph(DACompDomainMgr* mgr, int number);
    DomainSubgraph(const DomainSubgraph&) = delete;
    DomainSubgraph& operator=(const DomainSubgraph&) = delete;
    virtual ~DomainSubgraph();                                                    // 0

    virtual void Initialize() {}                                                  // 1
    // One per data input of the subgraph block: the index of its signal's sample time in
    // the model's table (-1 when triggered or constant).
    virtual void SetInputSampleTimeIndexes(const std::vector<std::int32_t>& /*indexes*/) {}  // 2
    virtual bool IsExecutable() const { return true; }                            // 3

    int getNumber() const { return number_; }
    DACompDomainMgr* getCompDomainMgr() const { return mgr_; }
    DomainSubgraphBlock* getSubgraphBlock() const { return subgraphBlock_; }

    // Gateways in the order of the subgraph block's ports.
    const std::vector<KRBlock*>& getDataInputGateways() const { return dataInputs_; }
    const std::vector<KRBlock*>& getDataOutputGateways() const { return dataOutputs_; }
    const std::vector<KRBlock*>& getFcnCallInputGateways() const { return fcnCallInputs_; }
    const std::vector<KRBlock*>& getFcnCallOutputGateways() const { return fcnCallOutputs_; }
    // The domain's blocks, and the host blocks absorbed into the subgraph, in model order.
    const std::vector<KRBlock*>& getMemberBlocks() const { return members_; }
    const std::vector<KRBlock*>& getAbsorbedBlocks() const { return absorbed_; }
    // In any of the lists above.
    bool IsInSubgraph(const KRBlock* block) const;

    // Adds a copy of the named prototype to the compiled model, inside no subgraph: its
    // inputs, as many as ports, each on the signal of one given port (an output's, or the one
    // an input reads). Raises "Korrin:UnknownBlockType" and "Korrin:InvalidPort" (a port that
    // is no signal port of a block of the model).
    KRBlock* InsertSinkBlockIntoCompGraph(const char* typeName, const std::vector<knPort_tag*>& ports);

private:
    friend class DACompDomainMgr;
    friend class knCompileGraph;

    DACompDomainMgr* mgr_;                       // not owned
    int number_;
    DomainSubgraphBlock* subgraphBlock_ = nullptr;  // owned by the compiled model
    std::vector<KRBlock*> dataInputs_;           // not owned (every list)
    std::vector<KRBlock*> dataOutputs_;
    std::vector<KRBlock*> fcnCallInputs_;
    std::vector<KRBlock*> fcnCallOutputs_;
    std::vector<KRBlock*> members_;
    std::vector<KRBlock*> absorbed_;
};
