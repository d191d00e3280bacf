/*
 * Builds the host side of a gate that a signal event opens: the dialog definition, the icon, the
 * visibility of dialog fields and the link to ReleaseGateExecBlock. The event settings take
 * parameter indexes 0 to 3 and the statistic switch index 4, so the order in which
 * CreateParamDefList adds them must match the Param enum. The chosen event type steers the tag
 * drawn at the input, the edge popup and whether input 0 is declared as a function-call input.
 */
#include "blocks/ReleaseGateBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/ReleaseGateExecBlock.h"
#include "blocks/SignalEventInput.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

namespace {
const char* const kTabs[] = {"Release Gate", "Statistics"};

// The codes equal the OpenGateUpon enum values and also index kInputTags, so an entry that is
// added or moved has to change in all three places.
const EnumStr kOpenGateUponItems[] = {{"Sample-time hit from port ts", 0},
                                      {"Trigger from port tr", 1},
                                      {"Change in signal from port vc", 2},
                                      {"Function call from port fcn", 3}};
const EnumStrs kOpenGateUponOptions = {4, kOpenGateUponItems};
const char* const kInputTags[] = {"ts", "tr", "vc", "fcn"};
}  // namespace

ReleaseGateBlock::ReleaseGateBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* ReleaseGateBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new ReleaseGateBlock("ReleaseGate", context), "Release Gate", 1, 1,
                          CreateParamDefList());
}

HXBlockParamDefList* ReleaseGateBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        "Open the gate to permit at most one pending entity to advance and then close the gate "
        "immediately. The Open gate upon parameter indicates the type of event that causes the "
        "gate to open.");
    // This popup goes in first because AddSignalEventParams appends the edge, the priority switch
    // and the priority after it. They land at indexes 1, 2 and 3, where the run-time block looks
    // for them by counting on from index 0.
    auto* openUpon = new HXBlockParamDef;
    openUpon->InitPopup("OpenGateUpon", "Open gate upon: ", 0, &kOpenGateUponOptions, false,
                        kParamItemVersion);
    list->Add(openUpon);
    AddSignalEventParams(*list, 0);
    list->Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    return list;
}

KRBlock* ReleaseGateBlock::Copy() const { return new ReleaseGateBlock(*this); }

void ReleaseGateBlock::Draw(knWindow* window, const knRect& iconRect)
{
    const int openUpon = GetEnumDialogValue(kOpenGateUpon);
    // A code outside 0 to 3 gives an empty tag instead of reading past kInputTags; code 2 gives
    // "vc".
    const char* tag = openUpon >= 0 && openUpon <= kFunctionCall ? kInputTags[openUpon] : "";
    DrawBlockIcon(*this, window, iconRect, {"gatesRelease.jpg", {tag}, {"#d"}, "IN", "OUT"});
}

void ReleaseGateBlock::DialogCallback(int item)
{
    if (item == kOpenGateUpon)
        ShowSignalEdgeParam(*this, kSignalEdgeType, GetEnumDialogValue(kOpenGateUpon));
    // A new event type refreshes both the edge popup and the priority field, while the priority
    // switch refreshes the priority field alone.
    if (item == kOpenGateUpon || item == kSpecifyEventPriority)
        setGrPrmVisible(kEventPriority, GetBooleanDialogValue(kSpecifyEventPriority));
    UpdateIntrinsicDialogVisibles(this);
    UpdateIntrinsicDialogPrompts(this);
}

void ReleaseGateBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError("Halvex:DES_MASK_Numeric", "Error in event priority");
}

void ReleaseGateBlock::ApplyParams(HXBlockParams* params)
{
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, 1);
}

void ReleaseGateBlock::InitOrCheckPreCompileData()
{
    DeclareSignalEventInputData(*this, GetEnumDialogValue(kOpenGateUpon));
}

KRExecBlock* ReleaseGateBlock::CreateExecutionBlock()
{
    ClearExecBlock();  // a new host object means a new link
    return new KRFcnCallExecBlock;
}

HXExecBlock* ReleaseGateBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<ReleaseGateExecBlock>(*this);
}

void ReleaseGateBlock::SetDefaultDialogValues()
{
    SetEnumDialogValue(kOpenGateUpon, kValueChange);
    SetEnumDialogValue(kSignalEdgeType, 0);
    SetBooleanDialogValue(kSpecifyEventPriority, false);
    SetDoubleDialogValue(kEventPriority, 2200);
    SetEnumDialogValue(kStatNumberDeparted, 0);
    // Hides the field to agree with the switch set to false above, by the same rule that
    // DialogCallback applies when the switch changes.
    setGrPrmVisible(kEventPriority, false);
}
