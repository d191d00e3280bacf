/*
 * Describes the N-Server to the host: its dialog, icon, defaults and parameter checks. It adds
 * only the server count itself and leaves the parameters shared with other servers to common
 * helpers and the base class. The count holds index 0, and the shared parameters follow it.
 */
#include "blocks/NServerBlock.h"

#include "blocks/BlockParamChecks.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXExecSimulationContext.h"
#include "framework/ParamChecks.h"

namespace {
// The count 3 passed along with this array in CreateParamDefList must change with its length.
const char* const kTabs[] = {"N-Server", "Timeout", "Statistics"};
constexpr const char* kCheckIdentifier = "TEMP_ERR_ID";
}  // namespace

NServerBlock::NServerBlock(const std::string& typeName, KRBlockContext* context)
    : BasicServerBlock(typeName, context, 1)
{
}

KRBlock* NServerBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new NServerBlock("NServer", context), "N-Server", 1, 1,
                          GetBlockParamDefList("NServer"));
}

HXBlockParamDefList* NServerBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 3,
        "Serve up to N entities independently for a period of time and then attempt to output "
        "each entity through the OUT port. If the OUT port is blocked then the pending entity "
        "stays in this block until the port becomes unblocked. You can specify the service "
        "time, which is the duration of service, via a parameter, attribute, or signal.\n\nThe "
        "IN port is unavailable whenever the number of entities stored is N.");
    auto* servers = new HXBlockParamDef;
    servers->InitEdit("NumberOfServers", "Number of servers: ", 0, false, kParamItemVersion);
    // Added before the shared definitions because position decides the index: this entry must be 0
    // to match kNumberOfServers, and the exec block expects the shared ones from 1 on.
    list->Add(servers);
    AddServerParamDefs(*list);
    return list;
}

KRBlock* NServerBlock::Copy() const { return new NServerBlock(*this); }

void NServerBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawServerIcon(window, iconRect, "serverN.jpg");
}

void NServerBlock::CheckParams(const EvaluatedParamList& params)
{
    // Infinity is a legal count and means the block never fills up.
    if (!IsPositiveIntOrInf(Supplied(params, kNumberOfServers)))
        ThrowBlockError(kCheckIdentifier, "Number of servers should be between 1 and Inf");
    CheckServiceTime(params, kCheckIdentifier);
    CheckEventPriority(params, kCheckIdentifier);
}

void NServerBlock::SetDefaultDialogValues()
{
    SetDoubleDialogValue(kNumberOfServers, 5);
    // The base class supplies the defaults for the shared parameters, so only index 0 is set here.
    BasicServerBlock::SetDefaultDialogValues();
}
