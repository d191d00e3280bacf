// The compile manager's steps on the compiled graph: finding the subgraphs, making their
// blocks, and the sinks subgraphs insert.
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>
#include <korrin/model/kr_domain_subgraph_block.h>

#include "model/kn_compile_graph.h"
#include "diagnostics/kn_raise.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_map>

// The names are compared by content, not by pointer. A null block, or one whose domain name is
// null or empty, belongs to no domain, so the result is false even if the manager's own name were
// empty.
bool DACompDomainMgr::IsDomainBlock(KRBlock* block) const
{
    const char* domain = block ? block->GetDomainName() : nullptr;
    const char* mine = GetDomainName();
    return domain && *domain && mine && std::strcmp(domain, mine) == 0;
}

namespace {
// Port 0 on the chosen side decides for the whole gateway. A gateway with no port there counts as
// a data gateway, and the early return keeps port 0 from being asked for.
bool carriesFcnCalls(const KRBlock* gateway, bool input)
{
    const int numPorts = input ? gateway->getGrNumInputPorts() : gateway->getGrNumOutputPorts();
    if (numPorts == 0)
        return false;
    const knPreCompPortData port = input ? gateway->getPreCompInputPort(0) : gateway->getPreCompOutputPort(0);
    return port.dataType == knDataTypeFcnCall;
}

// Each block's place in the model's order.
using ModelOrder = std::unordered_map<const KRBlock*, std::size_t>;

void sortByModelOrder(std::vector<KRBlock*>& list, const ModelOrder& order)
{
    // A block without a recorded place gets the map's size, one past the last place, so it sorts
    // to the end. The stable sort keeps such blocks in the order they were found.
    const auto place = [&order](const KRBlock* block) {
        const auto found = order.find(block);
        return found != order.end() ? found->second : order.size();
    };
    std::stable_sort(list.begin(), list.end(),
                     [&place](const KRBlock* a, const KRBlock* b) { return place(a) < place(b); });
}
}  // namespace

// Each domain block not yet taken seeds a subgraph, which grows breadth first over the graph's
// neighbours. Gateways are listed but never grown through, so they bound it. For in - A - B - out,
// A is the seed, B joins the members, and the two gateways go to the input and output lists; B is
// then skipped as a seed.
void DACompDomainMgr::IdentifySubgraphs()
{
    knCompileGraph& graph = knGraphOf(*this);
    const std::vector<KRBlock*> order = graph.blocks();
    ModelOrder places;
    for (std::size_t k = 0; k < order.size(); ++k)
        places.emplace(order[k], k);
    // Shared by all the seeds, so a block enters one list of one subgraph at most.
    std::set<const KRBlock*> taken;
    for (KRBlock* seed : order) {
        if (taken.count(seed) || !IsDomainBlock(seed) || IsInputGateway(seed) || IsOutputGateway(seed))
            continue;
        DomainSubgraph* subgraph = CreateSubgraph();
        if (!subgraph)
            knRaise("Korrin:InvalidDomainMgr", "The domain '" + std::string(GetDomainName()) + "' made no subgraph.");
        subgraphs_.emplace_back(subgraph);
        subgraph->members_.push_back(seed);
        taken.insert(seed);
        std::deque<KRBlock*> grow{seed};
        while (!grow.empty()) {
            KRBlock* at = grow.front();
            grow.pop_front();
            for (KRBlock* next : graph.neighbours(at)) {
                if (taken.count(next))
                    continue;
                // The gateway tests come before the domain test, so a gateway that also counts as
                // a domain block is still listed as a gateway and stops the growth.
                if (IsInputGateway(next)) {
                    (carriesFcnCalls(next, true) ? subgraph->fcnCallInputs_ : subgraph->dataInputs_).push_back(next);
                } else if (IsOutputGateway(next)) {
                    (carriesFcnCalls(next, false) ? subgraph->fcnCallOutputs_ : subgraph->dataOutputs_).push_back(next);
                } else if (IsDomainBlock(next)) {
                    subgraph->members_.push_back(next);
                    grow.push_back(next);
                } else if (CanJoinSubgraph(next)) {
                    // An absorbed block is grown through like a member: if A and B of the domain
                    // meet only at an absorbed X, all three share one subgraph. Such a block never
                    // seeds one, so it stays outside unless the growth reaches it.
                    subgraph->absorbed_.push_back(next);
                    grow.push_back(next);
                } else {
                    const knBlockHandle handles[] = {at->getHandle(), next->getHandle()};
                    const std::string message = "The block '" + at->getFullPath() + "' of the domain '" +
                                                GetDomainName() + "' is connected to '" + next->getFullPath() +
                                                "', which is neither in the domain nor a gateway to it.";
                    knsvThrowIExceptionFromDiagnostic(
                        knsvCreateDiagnosticFromIdAndMsg(handles, 2, "Korrin:InvalidDomainConnection", message),
                        nullptr);
                }
                // Marked when found, not when taken from the queue; otherwise a block next to two
                // members would be listed twice.
                taken.insert(next);
            }
        }
        // The growth finds blocks in an order that depends on the seed and the connections.
        // Sorting puts each list in model order before the graph receives the subgraph.
        for (auto* list : {&subgraph->dataInputs_, &subgraph->dataOutputs_, &subgraph->fcnCallInputs_,
                           &subgraph->fcnCallOutputs_, &subgraph->members_, &subgraph->absorbed_})
            sortByModelOrder(*list, places);
        graph.addSubgraph(subgraph);
    }
    // This has to wait for the last seed, since only then does the set hold every gateway that
    // some member reaches.
    refuseGatewaysOutsideSubgraphs(taken);
}

// A gateway reached from no member of its domain would pass nothing, without a word: two
// gateways wired to each other, or one left unconnected.
void DACompDomainMgr::refuseGatewaysOutsideSubgraphs(const std::set<const KRBlock*>& taken) const
{
    knCompileGraph& graph = knGraphOf(*this);
    for (KRBlock* gateway : graph.blocks()) {
        if (taken.count(gateway) || !(IsInputGateway(gateway) || IsOutputGateway(gateway)))
            continue;
        std::vector<knBlockHandle> handles{gateway->getHandle()};
        // The peers only serve the message: with neighbours a and b it ends in ", only to 'a',
        // 'b'.", and with none in a plain full stop.
        std::string peers;
        for (KRBlock* next : graph.neighbours(gateway)) {
            handles.push_back(next->getHandle());
            peers += (peers.empty() ? "" : ", ") + ("'" + next->getFullPath() + "'");
        }
        const std::string message = "The gateway '" + gateway->getFullPath() + "' of the domain '" + GetDomainName() +
                                    "' is connected to no block of the domain" +
                                    (peers.empty() ? std::string(".") : ", only to " + peers + ".");
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg(handles.data(), static_cast<int>(handles.size()),
                                             "Korrin:GatewayOutsideSubgraph", message),
            nullptr);
    }
}

// Works on the subgraphs that IdentifySubgraphs stored, so it must run after it. A subgraph that
// already has its block is passed over, so a repeated call adds no second one.
void DACompDomainMgr::CreateSubgraphBlocks()
{
    knCompileGraph& graph = knGraphOf(*this);
    for (const auto& subgraph : subgraphs_)
        if (!subgraph->subgraphBlock_)
            subgraph->subgraphBlock_ = &graph.addSubgraphBlock(*subgraph);
}

// The graph is reached through the manager, so a subgraph without one raises instead of inserting.
KRBlock* DomainSubgraph::InsertSinkBlockIntoCompGraph(const char* typeName, const std::vector<knPort_tag*>& ports)
{
    if (!mgr_)
        knRaise("Korrin:NotCompiling", "The subgraph belongs to no domain manager.");
    return &knGraphOf(*mgr_).insertSink(typeName, ports);
}
