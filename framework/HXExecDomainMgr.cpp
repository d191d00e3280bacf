/*
 * Link-time work comes in two steps that must keep their order. WrapDiscreteBlock puts a wrapper
 * for a host block into the exec subgraph that holds it; BuildExecGraphs then makes the exec
 * blocks, which look those wrappers up. Both do nothing when there is no compile manager.
 */
#include "framework/HXExecDomainMgr.h"

#include "framework/DomainRegistration.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXCompSubgraph.h"

#include "core/HXExecSubgraph.h"
#include "core/HXSubgraphExecBlock.h"

#include <korrin/sim/discrete_block_exec_wrapper.h>
#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/sim/kr_exec_block.h>

#include <memory>

namespace {
HXCompDomainMgr* CompileManagerOf(const DAExecDomainMgr& mgr)
{
    DACompDomainMgr* compMgr = mgr.getCompDomainMgr();
    if (compMgr == nullptr)
        return nullptr;
    auto* own = dynamic_cast<HXCompDomainMgr*>(compMgr);
    if (own == nullptr)
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg("HalvexDDv2:BlockError",
                                             "The link of the discrete-event domain was given "
                                             "another domain's compile manager."),
            nullptr);
    return own;
}
}  // namespace

DAExecDomainMgr* HXExecDomainMgr::clone() const
{
    return new HXExecDomainMgr(*this);
}

const char* HXExecDomainMgr::GetDomainName() const
{
    return kHalvexDomainName;
}

void HXExecDomainMgr::WrapDiscreteBlock(KRExecBlock* execBlock)
{
    // Raises for another domain's manager, while a missing manager, execution object or block ends
    // the call quietly.
    HXCompDomainMgr* compMgr = CompileManagerOf(*this);
    KRBlock* block = execBlock != nullptr ? execBlock->getBlock() : nullptr;
    if (compMgr == nullptr || block == nullptr)
        return;
    for (DomainSubgraph* subgraph : compMgr->getSubgraphs()) {
        if (!subgraph->IsInSubgraph(block))
            continue;
        // GetSubgraphExecBlock raises rather than returning a block without an exec subgraph, so
        // the result can be dereferenced at once. The cast relies on the manager having made the
        // subgraph.
        HXExecSubgraph* execSubgraph =
            static_cast<HXCompSubgraph*>(subgraph)->GetSubgraphExecBlock().GetSubgraph();
        execSubgraph->AddDiscreteWrapper(block,
                                         std::make_unique<DiscreteBlockExecWrapper>(execBlock));
        return;
    }
}

void HXExecDomainMgr::BuildExecGraphs()
{
    if (HXCompDomainMgr* compMgr = CompileManagerOf(*this))
        compMgr->BuildExecGraphs();
}
