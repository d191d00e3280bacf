// Whole models of host blocks and this library's blocks, built, compiled, linked and run in
// the stand-in host. The library is registered as the host's loader would: RegisterBlocks
// with the host's block context, then the returned table indexed by type name; the test
// relay blocks join them (relay_block.h).
#pragma once

#include "relay_block.h"

#include "framework/RegisterBlocks.h"

#include <korrin/kn_diagnostics.h>
#include <korrin/kn_host_env_defaults.h>
#include <korrin/kr_block_library.h>
#include <korrin/kr_model.h>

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
