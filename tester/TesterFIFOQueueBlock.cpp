/*
 * Describes the queue block to the host: dialog, port counts, icon, value checks and defaults.
 * CreatePrototype builds the block together with its parameter list. After that DialogCallback
 * keeps the switches consistent, CheckParams rejects a bad capacity, ApplyParams sets which
 * statistic outputs are visible, and CreateExecBlock makes the run-time block that does the
 * queueing.
 */
#include "tester/TesterFIFOQueueBlock.h"

#include "tester/TesterFIFOQueueExecBlock.h"

#include "blocks/BlockParamChecks.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamChecks.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"FIFO Queue", "Timeout", "Statistics"};
constexpr int kStatistics = 3;
}  // namespace

TesterFIFOQueueBlock::TesterFIFOQueueBlock(const std::string& typeName, KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(kStatistics);
}

KRBlock* TesterFIFOQueueBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterFIFOQueueBlock("TesterFIFOQueue", context),
                          "Tester FIFO Queue", 1, 1, CreateParamDefList());
}

HXBlockParamDefList* TesterFIFOQueueBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 3,
        (std::string(kWideBanner) +
         "Store entities in first-in-first-out sequence for an undetermined length of time. The "
         "Capacity parameter is the number of entities the queue can hold.")
            .c_str());
    // The order of the Add calls must match the Param enum, because values are read by index:
    // Capacity 0, EnableTOPort 1, the switches 2 to 4. The first argument of each Make call is the
    // tab, so 2 puts a switch under "Statistics".
    list->Add(MakeCapacityParamDef(0, kParamItemVersion));
    list->Add(MakeEnableTOPortParamDef(1, kParamItemVersion));
    list->Add(MakeStatNumberDepartedParamDef(2, kParamItemVersion));
    HXBlockParamDef* inQueue = MakeStatNumberInBlockParamDef(2, kParamItemVersion);
    inQueue->SetPrompt("Number of entities in queue, #n: ");
    list->Add(inQueue);
    list->Add(MakeStatNumberTimedoutParamDef(2, kParamItemVersion));
    return list;
}

KRBlock* TesterFIFOQueueBlock::Copy() const { return new TesterFIFOQueueBlock(*this); }

void TesterFIFOQueueBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {"queueFIFO.jpg", {}, {"#d", "#n", "#to"}, "IN", "OUT"},
                   MarkPlace::kBeforeImage);
}

void TesterFIFOQueueBlock::DialogCallback(int item)
{
    // Only the ability to edit the "#to" switch changes here; its stored value is left as it was.
    if (item == kEnableTOPort)
        setGrPrmEnabled(kStatNumberTimedout, GetBooleanDialogValue(kEnableTOPort));
    UpdateIntrinsicDialogEnables(this);
}

void TesterFIFOQueueBlock::CheckParams(const EvaluatedParamList& params)
{
    // Inf passes and gives a queue without a limit, while 0, -1 or 2.5 raises the block error.
    if (!IsPositiveIntOrInf(Supplied(params, kCapacity)))
        ThrowBlockError("Halvex:tester:invalidCapacity", "Capacity should be between 1 and Inf");
}

void TesterFIFOQueueBlock::ApplyParams(HXBlockParams* params)
{
    // Switches and outputs run in parallel from this first index: parameters 2, 3 and 4 control
    // outputs 0, 1 and 2.
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, kStatistics);
}

HXExecBlock* TesterFIFOQueueBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterFIFOQueueExecBlock>(*this);
}

void TesterFIFOQueueBlock::SetDefaultDialogValues()
{
    SetDoubleDialogValue(kCapacity, 25);
    SetBooleanDialogValue(kEnableTOPort, false);
    for (int i = kStatNumberDeparted; i <= kStatNumberTimedout; ++i)
        SetEnumDialogValue(i, 0);
    // Keeps the "#to" switch in step with the EnableTOPort default of false, just as
    // DialogCallback would.
    setGrPrmEnabled(kStatNumberTimedout, false);
}
