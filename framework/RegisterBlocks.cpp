#include "framework/RegisterBlocks.h"

#include "framework/BlockTable.h"
#include "framework/DomainRegistration.h"
#include "framework/FeatureSwitches.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXDomainMgr.h"
#include "framework/HXExecDomainMgr.h"

#include <korrin/kn_diagnostics.h>
#include <korrin/kr_block.h>
#include <korrin/kr_domain_info.h>
#include <korrin/kr_domain_mgr.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr std::int32_t kLibraryBlockCode = 140;

// Lives until the library is unloaded; never changed once published.
std::vector<knBlockTableEntry>& PublishedTable()
{
    static std::vector<knBlockTableEntry> table;
    return table;
}

struct PrototypeDeleter {
    void operator()(KRBlock* block) const { delete block; }
};
using OwnedPrototype = std::unique_ptr<KRBlock, PrototypeDeleter>;

OwnedPrototype BuildPrototype(const BlockTableRow& row, KRBlockContext* context)
{
    OwnedPrototype prototype(row.build(context));
    if (prototype == nullptr) {
        const std::string message =
            "The prototype of block type '" + std::string(row.typeName) + "' could not be built.";
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg("HalvexDDv2:BlockError", message.c_str()), nullptr);
    }
    prototype->setBlockTypeCode(kLibraryBlockCode);
    return prototype;
}

// Every prototype, or none: the ones built before a failing builder go with it.
std::vector<knBlockTableEntry> BuildTable(KRBlockContext* context)
{
    std::vector<OwnedPrototype> prototypes;
    for (const BlockTableRow& row : BlockTableRows())
        prototypes.push_back(BuildPrototype(row, context));
    std::vector<knBlockTableEntry> table;
    table.reserve(prototypes.size() + 1);
    for (std::size_t i = 0; i < prototypes.size(); ++i)
        table.push_back({kLibraryBlockCode, BlockTableRows()[i].typeName, prototypes[i].get()});
    table.push_back({0, nullptr, nullptr});
    for (OwnedPrototype& prototype : prototypes)
        prototype.release();
    return table;
}

}  // namespace

extern "C" knBlockTableEntry* RegisterBlocks(KRBlockContext* context)
{
    knRegisterDomainInfo(kHalvexDomainName, &FillDomainInfo);
    RegisterFeatureSwitches();
    // The registry owns each manager from the moment it is given one.
    DomainMgrPrototypeRegistry& registry = DomainMgrPrototypeRegistry::get();
    registry.setDefaultMgr(new HXDomainMgr);
    registry.setDefaultCompMgr(new HXCompDomainMgr);
    registry.setDefaultExecMgr(new HXExecDomainMgr);
    std::vector<knBlockTableEntry>& table = PublishedTable();
    if (table.empty())
        table = BuildTable(context);
    return table.data();
}
