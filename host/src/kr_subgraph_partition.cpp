// Placeholder steps until the compiled graph exists; replaced by the partitioning pass.
#include <korrin/kr_domain_mgr.h>
#include <korrin/kr_domain_subgraph.h>

#include "kn_raise.h"

bool DACompDomainMgr::IsDomainBlock(KRBlock* /*block*/) const { return false; }
void DACompDomainMgr::IdentifySubgraphs() { knRaise("Korrin:NotAvailable", "The host cannot partition yet."); }
void DACompDomainMgr::CreateSubgraphBlocks() { knRaise("Korrin:NotAvailable", "The host cannot partition yet."); }
KRBlock* DomainSubgraph::InsertSinkBlockIntoCompGraph(const char*, const std::vector<knPort_tag*>&)
{
    knRaise("Korrin:NotAvailable", "The host cannot insert blocks yet.");
}
