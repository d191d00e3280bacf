/*
 * Host side of a server: adds the service parameters to a dialog, keeps its fields in step with
 * each other, shows the matching ports and checks the values. A concrete server may put parameters
 * of its own in front, so the methods reach the shared ones through At, which adds the offset. The
 * list order, the Param enum and the offset have to agree: with an offset of 1, the service time
 * is item 2.
 */
#include "blocks/BasicServerBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

BasicServerBlock::BasicServerBlock(const std::string& typeName, KRBlockContext* context,
                                   int offset)
    : HXBlock(typeName, context), offset_(offset)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(6);
}

void BasicServerBlock::AddServerParamDefs(HXBlockParamDefList& list)
{
    // Appended in Param order: source, service time, priority, timeout switch, then six statistics
    // starting at kFirstStatistic. A new entry in between would shift every later index.
    auto* from = new HXBlockParamDef;
    from->InitPopup("ServiceTimeFrom", "Service time from: ", 0, &kServiceTimeSourceOptions, false,
                    kParamItemVersion);
    list.Add(from);
    auto* serviceTime = new HXBlockParamDef;
    serviceTime->InitEdit("ServiceTime", "Service time: ", 0, true, kParamItemVersion);
    list.Add(serviceTime);
    auto* priority = new HXBlockParamDef;
    priority->InitEdit("EventPriority", "Service completion event priority: ", 0, false,
                       kParamItemVersion);
    list.Add(priority);
    list.Add(MakeEnableTOPortParamDef(1, kParamItemVersion));
    AddStatisticPopups(list, 2,
                       {{"StatNumberDeparted", "Number of entities departed, #d"},
                        {"StatNumberInBlock", "Number of entities in block, #n"},
                        {"StatPendingEntity", "Pending entity present in block, pe"},
                        {"StatNumberPending", "Number of pending entities, #pe"},
                        {"StatAverageWait", "Average wait, w"},
                        {"StatNumberTimedout", "Number of entities timed out, #to"}});
}

void BasicServerBlock::DialogCallback(int item)
{
    // The service time field is visible only for source 0, the dialog; with source 1 the value
    // comes from the signal port instead.
    if (item == At(kServiceTimeFrom))
        setGrPrmVisible(At(kServiceTime), GetEnumDialogValue(At(kServiceTimeFrom)) == 0);
    else if (item == At(kEnableTOPort))
        setGrPrmEnabled(At(kStatNumberTimedout), GetBooleanDialogValue(At(kEnableTOPort)));
    UpdateIntrinsicDialogVisibles(this);
    UpdateIntrinsicDialogEnables(this);
}

void BasicServerBlock::ApplyParams(HXBlockParams* params)
{
    // Port "t" is shown for the very choice that hides the service time field.
    setLogicalInpPortShown(0, params->GetInt(At(kServiceTimeFrom)) == 1);
    ShowStatisticOutputs(*this, *params, At(kFirstStatistic), 6);
}

void BasicServerBlock::SetDefaultDialogValues()
{
    SetEnumDialogValue(At(kServiceTimeFrom), 0);
    SetDoubleDialogValue(At(kServiceTime), 1);
    SetDoubleDialogValue(At(kEventPriority), 500);
    SetBooleanDialogValue(At(kEnableTOPort), false);
    // Runs from offset + 4 to offset + 9, the six statistic switches, and turns each off.
    for (int i = At(kFirstStatistic); i <= At(kStatNumberTimedout); ++i)
        SetEnumDialogValue(i, 0);
    setGrPrmEnabled(At(kStatNumberTimedout), false);
}

void BasicServerBlock::CheckServiceTime(const EvaluatedParamList& params,
                                        const char* identifier) const
{
    // An absent value passes and zero is accepted, so a service may take no time; a negative or
    // NaN time raises the error.
    if (!IsNonNegativeTimeOrAbsent(Supplied(params, At(kServiceTime))))
        ThrowBlockError(identifier, "Error in service time");
}

void BasicServerBlock::CheckEventPriority(const EvaluatedParamList& params,
                                          const char* identifier) const
{
    if (!IsEventPriorityOrAbsent(Supplied(params, At(kEventPriority))))
        ThrowBlockError(identifier, "Error in event priority");
}

void BasicServerBlock::DrawServerIcon(knWindow* window, const knRect& iconRect,
                                      const char* image) const
{
    // The output labels are listed in the order of the exec block's outputs, "#d" as 0 to "#to" as
    // 5.
    DrawBlockIcon(*this, window, iconRect,
                  {image, {"t"}, {"#d", "#n", "pe", "#pe", "w", "#to"}, "IN", "OUT"});
}
