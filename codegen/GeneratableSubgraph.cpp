/*
 * Decides whether a discrete-event subgraph can go into a generated program and throws a
 * diagnostic at the first obstacle. The number of subgraphs in the model is tested first, then the
 * function-call gateways, then the member blocks; a normal return means that all three tests
 * passed.
 */
#include "codegen/GeneratableSubgraph.h"

#include "codegen/RebuildableBlockTypes.h"
#include "framework/HXCompSubgraph.h"

#include <korrin/block/kr_block.h>
#include <korrin/model/kr_domain_mgr.h>

#include <string>

namespace {
[[noreturn]] void Refuse(const KRBlock* block, const std::string& message)
{
    // Without a block the count passed below is 0, so the diagnostic names no block.
    const knBlockHandle handle = block != nullptr ? block->getHandle() : nullptr;
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, block != nullptr ? 1 : 0,
                                         "Halvex:NotGeneratable", message.c_str()),
        nullptr);
}
}  // namespace

void CheckGeneratable(const HXCompSubgraph& subgraph)
{
    const DACompDomainMgr* mgr = subgraph.getCompDomainMgr();
    // Without a domain manager this test is skipped. A count of 1 passes, 2 is refused.
    if (mgr != nullptr && mgr->getNumSubgraphs() > 1)
        Refuse(nullptr, "The model has " + std::to_string(mgr->getNumSubgraphs()) +
                            " discrete-event subgraphs; a generated program runs only one.");
    // Holds pointers, so neither list is copied; inputs are tested before outputs.
    for (const auto* gateways : {&subgraph.getFcnCallInputGateways(),
                                 &subgraph.getFcnCallOutputGateways()})
        if (!gateways->empty())
            Refuse(gateways->front(), "Function-call gateway '" + gateways->front()->getFullPath() +
                                          "' cannot be part of a generated program.");
    for (const KRBlock* block : subgraph.getMemberBlocks())
        if (FindRebuildableBlockType(block->getTypeName()) == nullptr)
            Refuse(block, "Block '" + block->getFullPath() + "' of type '" +
                              block->getTypeName() + "' cannot be part of a generated program.");
}
