/*
 * Ties a subgraph to its manager and number, and finds whether a block belongs to it by searching
 * the gateway, member and absorbed lists in turn.
 */
#include <korrin/model/kr_domain_subgraph.h>

#include <algorithm>

DomainSubgraph::DomainSubgraph(DACompDomainMgr* mgr, int number) : mgr_(mgr), number_(number) {}

DomainSubgraph::~DomainSubgraph() = default;

bool DomainSubgraph::IsInSubgraph(const KRBlock* block) const
{
    for (const auto* list : {&dataInputs_, &dataOutputs_, &fcnCallInputs_, &fcnCallOutputs_, &members_, &absorbed_})
        if (std::find(list->begin(), list->end(), block) != list->end())
            return true;
    return false;
}
