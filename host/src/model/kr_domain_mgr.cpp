/*
 * Supplies the shared part of the domain managers and the registry of their prototypes. A compile
 * manager partitions a model by finding subgraphs, creating their blocks and initialising them, in
 * that order; connecting comes as a separate, later call. The registry keeps one prototype for
 * each domain name and manager role, and KRModel clones the compile and link ones it finds there.
 */
#include <korrin/model/kr_domain_mgr.h>

#include <korrin/model/kr_domain_subgraph.h>

#include "diagnostics/kn_raise.h"

DADomainMgr::~DADomainMgr() = default;

// Only the model entries are copied. The subgraphs belong to the manager that made them, so a copy
// starts without any.
DACompDomainMgr::DACompDomainMgr(const DACompDomainMgr& other) : modelEntries_(other.modelEntries_) {}

DACompDomainMgr::~DACompDomainMgr() = default;

// The order matters: initialising walks the list of subgraphs, so it has to come after they are
// identified.
void DACompDomainMgr::PartitionSubgraphs()
{
    IdentifySubgraphs();
    CreateSubgraphBlocks();
    InitializeSubgraphs();
}

void DACompDomainMgr::ConnectSubgraphs() { ConnectSubgraphBlocks(); }

// These three defaults refuse every block; a domain has to answer for its own blocks.
bool DACompDomainMgr::IsInputGateway(KRBlock* /*block*/) const { return false; }
bool DACompDomainMgr::IsOutputGateway(KRBlock* /*block*/) const { return false; }
bool DACompDomainMgr::CanJoinSubgraph(KRBlock* /*block*/) const { return false; }

// The pointers are borrowed: the subgraphs stay owned by this manager and end with it.
std::vector<DomainSubgraph*> DACompDomainMgr::getSubgraphs() const
{
    std::vector<DomainSubgraph*> subgraphs;
    for (const auto& subgraph : subgraphs_)
        subgraphs.push_back(subgraph.get());
    return subgraphs;
}

void DACompDomainMgr::InitializeSubgraphs()
{
    for (const auto& subgraph : subgraphs_)
        subgraph->Initialize();
}

// The subgraph blocks take their ports from their gateways when they initialise their
// pre-compile data; the compiled graph wires them, so nothing is left to connect here.
void DACompDomainMgr::ConnectSubgraphBlocks() {}

DAExecDomainMgr::~DAExecDomainMgr() = default;

// Created on first use and shared by the whole process.
DomainMgrPrototypeRegistry& DomainMgrPrototypeRegistry::get()
{
    static DomainMgrPrototypeRegistry registry;
    return registry;
}

namespace {
// Takes ownership before checking anything, so a refused prototype is deleted when the error is
// raised. A prototype whose domain name is already present replaces the earlier one, which is
// deleted; pointers found before then become invalid.
template <class Mgr>
void replace(std::map<std::string, std::unique_ptr<Mgr>>& mgrs, Mgr* mgr)
{
    std::unique_ptr<Mgr> owned(mgr);
    if (!owned)
        knRaise("Korrin:InvalidDomainMgr", "A domain manager prototype is missing.");
    const char* name = owned->GetDomainName();
    if (!name || !*name)
        knRaise("Korrin:InvalidDomainMgr", "A domain manager prototype has no domain name.");
    mgrs[name] = std::move(owned);
}

// Returns null for an unknown domain and leaves the error to the caller.
template <class Mgr>
const Mgr* find(const std::map<std::string, std::unique_ptr<Mgr>>& mgrs, const std::string& name)
{
    const auto found = mgrs.find(name);
    return found == mgrs.end() ? nullptr : found->second.get();
}
}  // namespace

void DomainMgrPrototypeRegistry::setDefaultMgr(DADomainMgr* mgr) { replace(mgrs_, mgr); }
void DomainMgrPrototypeRegistry::setDefaultCompMgr(DACompDomainMgr* mgr) { replace(compMgrs_, mgr); }
void DomainMgrPrototypeRegistry::setDefaultExecMgr(DAExecDomainMgr* mgr) { replace(execMgrs_, mgr); }

const DADomainMgr* DomainMgrPrototypeRegistry::findMgr(const std::string& name) const { return find(mgrs_, name); }
const DACompDomainMgr* DomainMgrPrototypeRegistry::findCompMgr(const std::string& name) const
{
    return find(compMgrs_, name);
}
const DAExecDomainMgr* DomainMgrPrototypeRegistry::findExecMgr(const std::string& name) const
{
    return find(execMgrs_, name);
}

// The names come in sorted order, as the map keeps them.
std::vector<std::string> DomainMgrPrototypeRegistry::getCompDomainNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : compMgrs_)
        names.push_back(entry.first);
    return names;
}
