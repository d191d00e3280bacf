/*
 * Describes the multi-server block to the host: dialog, ports, icon, value checks and defaults.
 * CreatePrototype attaches the parameter list, whose order the Param enum, the checks and the
 * run-time block rely on. CheckParams tests the server count and the event priority, ApplyParams
 * then sets port visibility, and CreateExecBlock makes the block that serves entities.
 */
#include "tester/TesterNServerBlock.h"

#include "tester/TesterNServerExecBlock.h"

#include "blocks/BlockParamChecks.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamChecks.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"N-Server", "Timeout", "Statistics"};
constexpr const char* kCheckIdentifier = "TEMP_ERR_ID";
// Both the number of signal outputs and the number of switches read by ApplyParams, so a new
// statistic needs a parameter, an output and an icon label together.
constexpr int kStatistics = 4;
}  // namespace

TesterNServerBlock::TesterNServerBlock(const std::string& typeName, KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(kStatistics);
}

KRBlock* TesterNServerBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterNServerBlock("TesterNServer", context), "Tester N-Server", 1,
                          1, CreateParamDefList());
}

HXBlockParamDefList* TesterNServerBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 3,
        (std::string(kBanner) +
         "Serve up to N entities independently for a period of time and then attempt to output "
         "each entity through the OUT port. If the OUT port is blocked then the pending entity "
         "stays in this block until the port becomes unblocked. You can specify the service "
         "time, which is the duration of service, via a parameter, attribute, or signal.\n\nThe "
         "IN port is unavailable whenever the number of entities stored is N.")
            .c_str());
    // The Add calls below must keep the order of the Param enum, as values are fetched by index:
    // servers 0, priority 1, EnableTOPort 2, switches 3 to 6. The tab numbers 0, 1 and 2 refer to
    // kTabs.
    auto* servers = new HXBlockParamDef;
    servers->InitEdit("NumberOfServers", "Number of servers: ", 0, false, kParamItemVersion);
    list->Add(servers);
    auto* priority = new HXBlockParamDef;
    priority->InitEdit("EventPriority", "Event Priority: ", 0, false, kParamItemVersion);
    // Replaces only the text shown to the user; the parameter keeps the name EventPriority.
    priority->SetPrompt("Service completion event priority: ");
    list->Add(priority);
    list->Add(MakeEnableTOPortParamDef(1, kParamItemVersion));
    list->Add(MakeStatNumberDepartedParamDef(2, kParamItemVersion));
    list->Add(MakeStatNumberInBlockParamDef(2, kParamItemVersion));
    // Placed between "#n" and "#to" because the switches must follow the order of the outputs they
    // control.
    list->Add(MakeOnOffPopupParamDef("StatNumberPending", "Number of pending entities, #pe", 2,
                                     kParamItemVersion));
    list->Add(MakeStatNumberTimedoutParamDef(2, kParamItemVersion));
    return list;
}

KRBlock* TesterNServerBlock::Copy() const { return new TesterNServerBlock(*this); }

void TesterNServerBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect,
                   {"serverN.jpg", {"t"}, {"#d", "#n", "#pe", "#to"}, "IN", "OUT"});
}

void TesterNServerBlock::DialogCallback(int item)
{
    // The timeout box decides whether the "#to" switch can be edited and leaves its value alone.
    if (item == kEnableTOPort)
        setGrPrmEnabled(kStatNumberTimedout, GetBooleanDialogValue(kEnableTOPort));
    UpdateIntrinsicDialogEnables(this);
}

void TesterNServerBlock::CheckParams(const EvaluatedParamList& params)
{
    // A whole number from 1 upwards or Inf passes; 0 or 1.5 raises the error.
    if (!IsPositiveIntOrInf(Supplied(params, kNumberOfServers)))
        ThrowBlockError(kCheckIdentifier, "Number of servers should be between 1 and Inf");
    // An absent priority is accepted, so the check rejects only a value that is present and
    // unsuitable.
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError(kCheckIdentifier, "Error in event priority");
}

void TesterNServerBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalInpPortShown(0, true);
    // Parameters 3 to 6 control outputs 0 to 3 in turn, so parameter 5 decides whether output 2,
    // "#pe", is visible.
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, kStatistics);
}

HXExecBlock* TesterNServerBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterNServerExecBlock>(*this);
}

void TesterNServerBlock::SetDefaultDialogValues()
{
    SetDoubleDialogValue(kNumberOfServers, 5);
    SetDoubleDialogValue(kEventPriority, 500);
    SetBooleanDialogValue(kEnableTOPort, false);
    // The loop relies on the four switches having consecutive indexes, from 3 to 6.
    for (int i = kStatNumberDeparted; i <= kStatNumberTimedout; ++i)
        SetEnumDialogValue(i, 0);
    // Agrees with the EnableTOPort default of false set above.
    setGrPrmEnabled(kStatNumberTimedout, false);
}
