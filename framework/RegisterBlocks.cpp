#include "framework/RegisterBlocks.h"

#include "blocks/AttributeBlock.h"
#include "framework/BlockTable.h"
#include "framework/DomainRegistration.h"
#include "framework/FeatureSwitches.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXDomainMgr.h"
#include "framework/HXExecDomainMgr.h"

#include <korrin/model/kr_domain_info.h>
#include <korrin/model/kr_domain_mgr.h>

#include <vector>

namespace {
// Never changed once published, never destroyed: the host uses the prototypes as long as the
// library is loaded, also while the process exits.
std::vector<knBlockTableEntry>& PublishedTable()
{
    static auto* const table = new std::vector<knBlockTableEntry>;
    return *table;
}
}  // namespace

extern "C" knBlockTableEntry* RegisterBlocks(KRBlockContext* context)
{
    knRegisterDomainInfo(kHalvexDomainName, &FillDomainInfo);
    RegisterFeatureSwitches();
    AttributeBlock::InstallDialogControllers();
    // The registry owns each manager from the moment it is given one.
    DomainMgrPrototypeRegistry& registry = DomainMgrPrototypeRegistry::get();
    registry.setDefaultMgr(new HXDomainMgr);
    registry.setDefaultCompMgr(new HXCompDomainMgr);
    registry.setDefaultExecMgr(new HXExecDomainMgr);
    std::vector<knBlockTableEntry>& table = PublishedTable();
    if (table.empty())
        table = BuildBlockTable(BlockTableRows(), context);
    return table.data();
}
