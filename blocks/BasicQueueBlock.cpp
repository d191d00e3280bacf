/*
 * Host side of a queue: builds its parameter list, keeps the dialog consistent, checks the
 * capacity and shows the statistic outputs. Every step addresses parameters by their position in
 * the Param enum, so the list, the defaults and the enum have to change together.
 */
#include "blocks/BasicQueueBlock.h"

#include "blocks/EntityBlockForm.h"

#include "blocks/BlockParamChecks.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamChecks.h"
#include "framework/SharedParamDefs.h"

BasicQueueBlock::BasicQueueBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(5);
}

HXBlockParamDefList* BasicQueueBlock::CreateParamDefList(const char* const* tabNames,
                                                         int tabCount, const char* description)
{
    auto* list = new HXBlockParamDefList(tabNames, tabCount, description);
    // The order of the Add calls fixes each parameter's index and has to match Param: capacity 0,
    // timeout switch 1, then the five statistics as 2 to 6.
    list->Add(MakeCapacityParamDef(0, kParamItemVersion));
    list->Add(MakeEnableTOPortParamDef(1, kParamItemVersion));
    list->Add(MakeStatNumberDepartedParamDef(2, kParamItemVersion));
    HXBlockParamDef* inQueue = MakeStatNumberInBlockParamDef(2, kParamItemVersion);
    inQueue->SetPrompt("Number of entities in queue, #n: ");
    list->Add(inQueue);
    list->Add(MakeStatAverageWaitParamDef(2, kParamItemVersion));
    list->Add(MakeStatAverageQueueLengthParamDef(2, kParamItemVersion));
    list->Add(MakeStatNumberTimedoutParamDef(2, kParamItemVersion));
    return list;
}

void BasicQueueBlock::DialogCallback(int item)
{
    // The timed-out statistic can be chosen only while the timeout port is enabled; other items
    // need just the general refresh below.
    if (item == kEnableTOPort)
        setGrPrmEnabled(kStatNumberTimedout, GetBooleanDialogValue(kEnableTOPort));
    UpdateIntrinsicDialogEnables(this);
}

// IsPositiveIntOrInf asks for exactly one element: an empty capacity fails too.
void BasicQueueBlock::CheckParams(const EvaluatedParamList& params)
{
    if (!IsPositiveIntOrInf(Supplied(params, kCapacity)))
        ThrowBlockError("Halvex:QueueBlockError", "Capacity should be between 1 and Inf");
}

void BasicQueueBlock::ApplyParams(HXBlockParams* params)
{
    // Parameters 2 to 6 switch outputs 0 to 4, hence the count of 5.
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, 5);
}

void BasicQueueBlock::SetDefaultDialogValues()
{
    SetDoubleDialogValue(kCapacity, 25);
    SetBooleanDialogValue(kEnableTOPort, false);
    for (int i = kStatNumberDeparted; i <= kStatNumberTimedout; ++i)
        SetEnumDialogValue(i, 0);
    // Matches the cleared timeout switch, the same pairing DialogCallback keeps when the user
    // changes it.
    setGrPrmEnabled(kStatNumberTimedout, false);
}

void BasicQueueBlock::DrawQueueIcon(knWindow* window, const knRect& iconRect,
                                    const char* image) const
{
    DrawBlockIcon(*this, window, iconRect, {image, {}, {"#d", "#n", "w", "len", "#to"}, "IN", "OUT"});
}
