/*
 * Defines a generator block whose entities are triggered by a signal event. CreateParamDefList
 * describes the dialog, and SetDefaultDialogValues fills it. DialogCallback shows or hides
 * parameters as the user edits, Draw takes the input's label from the trigger popup, and
 * ApplyParams turns the statistic setting into a visible or hidden port. CreateExecBlock then
 * builds the run-time block from the dialog.
 */
#include "tester/TesterEventBasedEntityGenBlock.h"

#include "tester/TesterEventBasedEntityGenExecBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/SignalEventInput.h"

#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Entity Generation", "Statistics"};
// The input's label by update type; a function call has none.
const char* const kTriggerTags[] = {"ts", "tr", "vc"};

const char* TriggerTag(int updateType)
{
    // Types 0 to 2 index the table, so 1 gives "tr". Any other value gives an empty label instead
    // of reading outside the array.
    return updateType >= 0 && updateType < static_cast<int>(std::size(kTriggerTags))
               ? kTriggerTags[updateType]
               : "";
}
}  // namespace

TesterEventBasedEntityGenBlock::TesterEventBasedEntityGenBlock(const std::string& typeName,
                                                               KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    // One signal input for the trigger, and one signal output for the "#d" statistic.
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* TesterEventBasedEntityGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterEventBasedEntityGenBlock("TesterEvtEntGen", context),
                          "Tester Event-Based Entity Generator", 0, 1, CreateParamDefList());
}

HXBlockParamDefList* TesterEventBasedEntityGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        (std::string(kBanner) +
         "Generate an entity upon a signal-based event or function call. Output port blocking "
         "is not supported for this tester version.")
            .c_str());
    list->AddPopup("GenerateEntitiesUpon", "Generate entity upon: ", 0, kTriggerTypeOptions);
    AddSignalEventParams(*list, 0);
    list->Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    return list;
}

KRBlock* TesterEventBasedEntityGenBlock::Copy() const
{
    return new TesterEventBasedEntityGenBlock(*this);
}

void TesterEventBasedEntityGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    // The popup is read at each drawing, so the label follows the current choice.
    DrawTesterIcon(window, iconRect,
                   {"genEventEntity.jpg", {TriggerTag(GetEnumDialogValue(kGenerateEntitiesUpon))},
                    {"#d"}, nullptr, "OUT"});
}

// A function call leaves the edge popup as it was: this tester has no function-call input.
void TesterEventBasedEntityGenBlock::DialogCallback(int item)
{
    if (item == kGenerateEntitiesUpon) {
        const int updateType = GetEnumDialogValue(kGenerateEntitiesUpon);
        // For the other update types the edge popup is adjusted to the type chosen.
        if (updateType != kUpdateFunctionCall)
            ShowSignalEdgeParam(*this, kSignalEdgeType, updateType);
    } else if (item == kSpecifyEventPriority) {
        // The priority field shows only while its switch is on; hiding it leaves its value alone.
        setGrPrmVisible(kEventPriority, GetBooleanDialogValue(kSpecifyEventPriority));
    }
    // Both updates run for every item, including those that neither branch handles.
    UpdateIntrinsicDialogPrompts(this);
    UpdateIntrinsicDialogVisibles(this);
}

// The priority is checked whether or not the switch uses it.
void TesterEventBasedEntityGenBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError("HalvexDDv2:BlockError", "Error in event priority");
}

void TesterEventBasedEntityGenBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalInpPortShown(0, true);
    // The trigger input always shows, but "#d" only when the statistic is not 0. As the default is
    // 0, a block with default settings hides it.
    setLogicalOutPortShown(0, params->GetInt(kStatNumberDeparted) != 0);
}

HXExecBlock* TesterEventBasedEntityGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterEventBasedEntityGenExecBlock>(*this);
}

void TesterEventBasedEntityGenBlock::SetDefaultDialogValues()
{
    SetEnumDialogValue(kGenerateEntitiesUpon, kUpdateValueChange);
    SetEnumDialogValue(kSignalEdgeType, 0);
    SetBooleanDialogValue(kSpecifyEventPriority, false);
    // The priority gets a value although its switch starts off, so the field already holds 300
    // when the user turns the switch on.
    SetDoubleDialogValue(kEventPriority, 300);
    SetEnumDialogValue(kStatNumberDeparted, 0);
}
