/*
 * Defines the gate's dialog, icon and ports, and makes its exec block from the dialog's values.
 * The parameter indices of the Param enum tie the methods together: the dialog list, the
 * callbacks, the checks and the defaults all use them. Visibility follows two switches, one for
 * the priority field in the dialog and one for the statistic output on the block.
 */
#include "blocks/EnabledGateBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EnabledGateExecBlock.h"
#include "blocks/EntityBlockForm.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Enabled Gate", "Statistics"};
}  // namespace

EnabledGateBlock::EnabledGateBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* EnabledGateBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new EnabledGateBlock("EnabledGate", context), "Enabled Gate", 1, 1,
                          CreateParamDefList());
}

HXBlockParamDefList* EnabledGateBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        "Allow or forbid entity arrivals based on an enable signal. The entity input port is "
        "available for entity arrivals if the control signal is positive. Arriving entities "
        "depart immediately.");
    // Added in the order of the Param values 0, 1 and 2, so a new parameter needs its place in
    // both. The first argument is the tab, an index into kTabs.
    list->Add(MakeSpecifyEventPriorityParamDef(0, kParamItemVersion));
    list->Add(MakeEventPriorityParamDef(0, kParamItemVersion));
    list->Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    return list;
}

KRBlock* EnabledGateBlock::Copy() const { return new EnabledGateBlock(*this); }

void EnabledGateBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"gatesEnable.jpg", {"en"}, {"#d"}, "IN", "OUT"});
}

void EnabledGateBlock::DialogCallback(int item)
{
    // Only a change of the switch alters the field's visibility; the dialog's intrinsic update
    // runs for any item.
    if (item == kSpecifyEventPriority)
        setGrPrmVisible(kEventPriority, GetBooleanDialogValue(kSpecifyEventPriority));
    UpdateIntrinsicDialogVisibles(this);
}

void EnabledGateBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError("Halvex:DES_MASK_Numeric", "Error in event priority");
}

void EnabledGateBlock::ApplyParams(HXBlockParams* params)
{
    // With a count of 1, only output 0 is tied to its switch.
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, 1);
}

HXExecBlock* EnabledGateBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EnabledGateExecBlock>(*this);
}

void EnabledGateBlock::SetDefaultDialogValues()
{
    SetBooleanDialogValue(kSpecifyEventPriority, false);
    SetDoubleDialogValue(kEventPriority, 2200);
    SetEnumDialogValue(kStatNumberDeparted, 0);
    // Matches the switch set to false above, as DialogCallback would do after a user's change.
    setGrPrmVisible(kEventPriority, false);
}
