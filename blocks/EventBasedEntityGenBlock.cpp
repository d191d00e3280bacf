/*
 * Describes the generator to the host: its ports, parameters, dialog behaviour and icon, and the
 * objects created for execution. The GenerateEntitiesUpon choice steers much of this, as it
 * selects the input label, decides on the edge parameter and determines how input 0 is declared.
 * Parameters are read by position, so the order of the Add calls in CreateParamDefList has to
 * agree with the Param enum, which the run-time class uses too.
 */
#include "blocks/EventBasedEntityGenBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/EventBasedEntityGenExecBlock.h"
#include "blocks/SignalEventInput.h"

#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

namespace {
const char* const kTabs[] = {"Entity Generation", "Statistics"};
// Indexed by the GenerateEntitiesUpon value, so the order has to follow the update codes, with
// kUpdateFunctionCall as the last one.
const char* const kInputTags[] = {"ts", "tr", "vc", "fcn"};

const EnumStr kResponseDuringBlockage[] = {{"Discard generated entities", 0},
                                           {"Delay first pending entity", 1}};
// The leading 2 is the number of entries and has to change together with the table.
const EnumStrs kResponseDuringBlockageOptions = {2, kResponseDuringBlockage};
}  // namespace

EventBasedEntityGenBlock::EventBasedEntityGenBlock(const std::string& typeName,
                                                   KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(3);
}

KRBlock* EventBasedEntityGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new EventBasedEntityGenBlock("EvtEntGen", context),
                          "Event-Based Entity Generator", 0, 1, CreateParamDefList());
}

HXBlockParamDefList* EventBasedEntityGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        "Generate an entity upon a signal-based event or function call.\n\nUse the Allow OUT "
        "port blocking and optional Response during blockage period parameters to determine "
        "how the block responds when the OUT port is blocked.");
    list->AddPopup("EntityType", "Entity type: ", 0, kEntityTypeOptions);
    list->AddPopup("GenerateEntitiesUpon", "Generate entity upon: ", 0, kTriggerTypeOptions);
    // This call has to add exactly three parameters, the edge type, the priority switch and the
    // priority at 2 to 4, for AllowBlocking to land on index 5 as in Param.
    AddSignalEventParams(*list, 0);
    list->AddCheckbox("AllowBlocking", "Allow OUT port blocking", 0);
    list->AddPopup("ResponseDuringBlockage", "Response during blockage period: ", 0,
                   kResponseDuringBlockageOptions);
    AddStatisticPopups(*list, 1,
                       {{"StatNumberDeparted", "Number of entities departed, #d"},
                        {"StatPendingEntity", "Pending entity present in block, pe"},
                        {"StatAverageIntergenerationTime", "Average intergeneration time, w"}});
    return list;
}

const char* EventBasedEntityGenBlock::InputTag(int generateUpon)
{
    // Both bounds are tested before the table is indexed, so -1 or a value past the last code
    // gives an empty label and no read outside kInputTags.
    return generateUpon >= 0 && generateUpon <= kUpdateFunctionCall ? kInputTags[generateUpon]
                                                                    : "";
}

KRBlock* EventBasedEntityGenBlock::Copy() const { return new EventBasedEntityGenBlock(*this); }

KRExecBlock* EventBasedEntityGenBlock::CreateExecutionBlock()
{
    ClearExecBlock();
    return new KRFcnCallExecBlock;
}

void EventBasedEntityGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect,
                  {"genEventEntity.jpg",
                   {InputTag(GetEnumDialogValue(kGenerateEntitiesUpon))},
                   {"#d", "pe", "w"},
                   nullptr,
                   "OUT"});
}

void EventBasedEntityGenBlock::DialogCallback(int item)
{
    // Each of the three controlling parameters decides the visibility of one other parameter. The
    // two refresh calls after the chain run for every item, including those that control nothing.
    if (item == kGenerateEntitiesUpon)
        ShowSignalEdgeParam(*this, kSignalEdgeType, GetEnumDialogValue(kGenerateEntitiesUpon));
    else if (item == kSpecifyEventPriority)
        setGrPrmVisible(kEventPriority, GetBooleanDialogValue(kSpecifyEventPriority));
    else if (item == kAllowBlocking)
        setGrPrmVisible(kResponseDuringBlockage, GetBooleanDialogValue(kAllowBlocking));
    UpdateIntrinsicDialogPrompts(this);
    UpdateIntrinsicDialogVisibles(this);
}

void EventBasedEntityGenBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError("HalvexDDv2:BlockError", "Error in event priority");
}

void EventBasedEntityGenBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalInpPortShown(0, true);
    // The helper gets only the first switch and a count of 3, so parameters 7, 8 and 9 have to
    // stay adjacent and in the order of the outputs "#d", "pe" and "w".
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, 3);
}

void EventBasedEntityGenBlock::InitOrCheckPreCompileData()
{
    // Takes the trigger from the dialog, as no HXBlockParams is passed in at this stage.
    DeclareSignalEventInputData(*this, GetEnumDialogValue(kGenerateEntitiesUpon));
}

HXExecBlock* EventBasedEntityGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EventBasedEntityGenExecBlock>(*this);
}

void EventBasedEntityGenBlock::SetDefaultDialogValues()
{
    SetEnumDialogValue(kGenerateEntitiesUpon, kUpdateValueChange);
    SetEnumDialogValue(kSignalEdgeType, kEdgeRising);
    SetBooleanDialogValue(kSpecifyEventPriority, false);
    SetDoubleDialogValue(kEventPriority, 300);
    SetEnumDialogValue(kEntityType, 0);
    // With blocking allowed, a new generator whose output is blocked holds its entity and does not
    // report a run-time error.
    SetBooleanDialogValue(kAllowBlocking, true);
    SetEnumDialogValue(kResponseDuringBlockage, 0);
    // Covers parameters 7 to 9 as a range, which works only while the statistic switches are
    // contiguous in Param.
    for (int i = kStatNumberDeparted; i <= kStatAverageIntergenerationTime; ++i)
        SetEnumDialogValue(i, 0);
}
