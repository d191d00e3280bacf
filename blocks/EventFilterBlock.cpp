/*
 * Gives the host the filter's parameters, dialog, icon and port layout. The parameters form a
 * hierarchy: kEnableEvents governs all the others, the event type governs the edge type, and the
 * priority switch governs the priority. DialogCallback keeps the visible set in step with this,
 * calling itself for the dependent items. The run-time class reads the parameters by the same
 * Param indexes, so these have to match the order of the Add calls.
 */
#include "blocks/EventFilterBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/EventFilterExecBlock.h"
#include "blocks/SignalEventInput.h"

#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"

#include <korrin/block/kn_draw.h>

namespace {
// One entry for each type code from 0 to 2; the literal 3 in Draw is this length and has to change
// with it.
const char* const kEventTags[] = {"ts", "tr", "vc"};
}  // namespace

EventFilterBlock::EventFilterBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* EventFilterBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new EventFilterBlock("EventFilter", context), "Event Filter", 0, 0,
                          CreateParamDefList());
}

HXBlockParamDefList* EventFilterBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        "Conditionally execute downstream block upon signal-based events that meet specified "
        "criteria.");
    list->AddCheckbox("EnableEvents", "Execute downstream blocks upon signal-based events", 0);
    list->AddPopup("TypeOfEvent", "Type of signal-based event: ", 0, kSignalEventTypeOptions);
    AddSignalEventParams(*list, 0);
    return list;
}

KRBlock* EventFilterBlock::Copy() const { return new EventFilterBlock(*this); }

void EventFilterBlock::Draw(knWindow* window, const knRect& iconRect)
{
    frame_and_fill_icon(window, iconRect);
    const int type = GetEnumDialogValue(kTypeOfEvent);
    // The whole && chain is the condition of the ?: here. Type 1 draws "tr" while events are
    // enabled and "~" while they are not, and an out-of-range type also draws "~".
    const char* tag =
        GetBooleanDialogValue(kEnableEvents) && type >= 0 && type < 3 ? kEventTags[type] : "~";
    const knsvDiagnosticPtr failure = knDrawDimsOrStringInRect(window, iconRect, tag);
    // Drawing reports trouble through the returned diagnostic; one without items means success.
    if (knsvGetNumItemsInDiagnostic(failure) != 0)
        ThrowException(failure);
}

void EventFilterBlock::DialogCallback(int item)
{
    const bool enabled = GetBooleanDialogValue(kEnableEvents);
    if (item == kEnableEvents) {
        // Hides parameters 1 to 4 first, so that whatever is not shown again below stays hidden.
        for (int i = kTypeOfEvent; i <= kEventPriority; ++i)
            setGrPrmVisible(i, false);
        if (enabled) {
            setGrPrmVisible(kTypeOfEvent, true);
            setGrPrmVisible(kSpecifyEventPriority, true);
            // These calls recurse one level only, as neither item is kEnableEvents. They show the
            // edge type and the priority according to the current dialog values.
            DialogCallback(kTypeOfEvent);
            DialogCallback(kSpecifyEventPriority);
        }
    } else if (item == kTypeOfEvent && enabled) {
        // The enabled test on this branch and the next keeps a callback for a hidden item from
        // revealing its dependent parameter while events are off.
        ShowSignalEdgeParam(*this, kSignalEdgeType, GetEnumDialogValue(kTypeOfEvent));
    } else if (item == kSpecifyEventPriority && enabled) {
        setGrPrmVisible(kEventPriority, GetBooleanDialogValue(kSpecifyEventPriority));
    }
    UpdateIntrinsicDialogVisibles(this);
    UpdateIntrinsicDialogPrompts(this);
}

void EventFilterBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsEventPriorityOrAbsent(Supplied(params, kEventPriority)))
        ThrowBlockError("TEMP_ERR_ID", "Error in event priority");
}

void EventFilterBlock::ApplyParams(HXBlockParams*)
{
    // Both ports are shown whatever the parameters say, so switching events off does not change
    // the port layout.
    setLogicalInpPortShown(0, true);
    setLogicalOutPortShown(0, true);
}

HXExecBlock* EventFilterBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EventFilterExecBlock>(*this);
}

void EventFilterBlock::SetDefaultDialogValues()
{
    SetBooleanDialogValue(kEnableEvents, true);
    SetEnumDialogValue(kTypeOfEvent, kUpdateSampleTimeHit);
    SetEnumDialogValue(kSignalEdgeType, kEdgeRising);
    SetBooleanDialogValue(kSpecifyEventPriority, false);
    SetDoubleDialogValue(kEventPriority, 20);
}
