// The domain's link-time manager: it wraps each host discrete block that lies inside a
// discrete-event subgraph, so that the subgraph can drive it, and then has every compile
// subgraph build its exec graph.
#pragma once

#include <korrin/model/kr_domain_mgr.h>

class HXExecDomainMgr : public DAExecDomainMgr {
public:
    HXExecDomainMgr() = default;
    HXExecDomainMgr(const HXExecDomainMgr& other) = default;

    DAExecDomainMgr* clone() const override;
    const char* GetDomainName() const override;
    // Only the first subgraph that holds the block wraps it; a block in none is left alone.
    void WrapDiscreteBlock(KRExecBlock* execBlock) override;
    // Raises "HalvexDDv2:BlockError" when the compile manager is not this domain's.
    void BuildExecGraphs() override;
};
