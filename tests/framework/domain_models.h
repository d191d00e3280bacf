// Whole models of host blocks and this library's blocks, built, compiled, linked and run in
// the stand-in host. The library is registered as the host's loader would: RegisterBlocks
// with the host's block context, then the returned table indexed by type name; the test
// relay blocks join them (relay_block.h).
#pragma once

#include "relay_block.h"

#include "core/HXSubgraphExecBlock.h"
#include "framework/RegisterBlocks.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/block/kr_block.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/sim/kr_exec_block.h>
#include <korrin/model/kr_model.h>

#include <stdexcept>
#include <string>
#include <vector>

// Never destroyed, like the prototypes it indexes.
inline const KRPrototypeTable& LibraryPrototypes()
{
    static const KRPrototypeTable* const table = [] {
        knInstallDefaultHostFunctions();
        auto* prototypes = new KRPrototypeTable;
        knAddHostBlockPrototypes(*prototypes);
        prototypes->addTable(RegisterBlocks(knGetBlockContext()));
        domaintest::AddRelayPrototypes(*prototypes);
        return prototypes;
    }();
    return *table;
}

struct ChainBlock {
    std::string type;
    std::string name;
};

// Adds the blocks, each fed at input 0 by output 0 of the one before.
inline void AddChain(KRModel& model, const std::vector<ChainBlock>& chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        model.addBlock(chain[i].type, chain[i].name);
        if (i > 0)
            model.addSignalLine(chain[i - 1].name, 0, chain[i].name, 0);
    }
}

// "source" -> "in" (KR2HXGateway) -> "relay" -> "out" (HX2KRGateway) -> "log"
inline void AddGatewayChain(KRModel& model, const std::string& sourceType,
                            const std::string& relayType = "Relay")
{
    AddChain(model, {{sourceType, "source"},
                     {"KR2HXGateway", "in"},
                     {relayType, "relay"},
                     {"HX2KRGateway", "out"},
                     {"SignalLogger", "log"}});
}

// The model's one subgraph block, once compiled.
inline KRBlock& SubgraphBlockOf(const KRModel& model)
{
    for (KRBlock* block : model.sortedRunList()) {
        if (block->getTypeName() == "HXSubgraph")
            return *block;
    }
    throw std::runtime_error("the model has no subgraph block");
}

// Its exec subgraph, once linked.
inline HXExecSubgraph& ExecSubgraphOf(const KRModel& model)
{
    return *dynamic_cast<HXSubgraphExecBlock&>(*SubgraphBlockOf(model).getSimBlockForBlock())
                .GetSubgraph();
}

// The diagnostic a call raises; an empty item when it raises none.
template <class Call>
knsvDiagnosticItem RaisedItem(Call call)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        return e.diagnostic().items.at(0);
    }
    return {};
}

inline std::vector<double> LoggedTimes(const std::vector<KRLoggedRow>& rows)
{
    std::vector<double> times;
    for (const KRLoggedRow& row : rows)
        times.push_back(row.time);
    return times;
}

inline std::vector<double> LoggedValues(const std::vector<KRLoggedRow>& rows, std::size_t element = 0)
{
    std::vector<double> values;
    for (const KRLoggedRow& row : rows)
        values.push_back(row.values.at(element));
    return values;
}
