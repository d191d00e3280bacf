/*
 * Bridges host calls to the subgraph's scheduler. Output and a host function call both set the
 * clock and finish the first-hit work before the regular feeding of inputs; Output then runs the
 * calendar and books the next hit, while a function call leaves the events it schedules pending.
 * Both rely on gateway counts cached by UpdateGatewayCounts, which must run once the gateways and
 * sample-time indexes are filed and before the first hit. Lifecycle and enable calls are passed on
 * without setting the clock here.
 */
#include "core/HXSubgraphExecBlock.h"

#include "core/EngineError.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"

#include <string>

namespace {
// The step does not know the task it runs in.
constexpr int kStepTask = -1;
}  // namespace

HXSubgraphExecBlock::HXSubgraphExecBlock() : subgraph_(std::make_unique<HXExecSubgraph>()) {}

// Defined here because the header only forward-declares HXExecSubgraph, and the unique_ptr needs
// the complete type to delete it.
HXSubgraphExecBlock::~HXSubgraphExecBlock() = default;

void HXSubgraphExecBlock::UpdateGatewayCounts()
{
    numDataInputs_ = subgraph_->GetDataInputGateways().size();
    numFcnCallInputs_ = subgraph_->GetFcnCallInputGateways().size();
    const std::size_t numIndexes = subgraph_->GetSampleTimeIndexes().size();
    // PropagateSampledInputs indexes the list unchecked for every data input, so a list that is
    // too short must be refused here; surplus indexes are accepted.
    if (numIndexes < numDataInputs_)
        RaiseEngineError("Halvex:InvalidSampleTimeIndexes",
                         "The subgraph has " + std::to_string(numDataInputs_) +
                             " data inputs but sample-time indexes for only " +
                             std::to_string(numIndexes) + ".");
}

bool HXSubgraphExecBlock::IsSampleHit(int sampleTimeIndex, int callerTask) const
{
    if (callerTask == kNoTask)
        return false;
    // Inputs the host's task table does not cover are taken at every step.
    if (sampleTimeIndex < 0)
        return true;
    // With 3 sample times, index 3 is a hit at once; index 1 mapped to task 0 is a hit only while
    // the flag mode is 1 and task 0 is flagged as hit.
    const int numSampleTimes = getNumSampleTimes();
    if (sampleTimeIndex >= numSampleTimes)
        return true;
    const int task = getSampleTimeTaskIdx(sampleTimeIndex);
    if (task >= numSampleTimes)
        return true;
    return getHitFlagMode() == 1 && isTaskHit(task);
}

// With 2 data inputs and 3 function-call inputs, inputs 2 to 4 are valid: 4 gives gateway 2, while
// 5 gives 5 - 2 = 3 and raises.
std::size_t HXSubgraphExecBlock::FcnCallGatewayIndex(int input) const
{
    // Compared before subtracting: a data input or a negative one must not wrap around.
    if (input < 0 || static_cast<std::uint64_t>(input) < numDataInputs_ ||
        static_cast<std::uint64_t>(input) - numDataInputs_ >= numFcnCallInputs_) {
        const std::string inputs =
            numFcnCallInputs_ == 0
                ? std::string("it has none")
                : "they are inputs " + std::to_string(numDataInputs_) + " to " +
                      std::to_string(numDataInputs_ + numFcnCallInputs_ - 1);
        RaiseEngineError("Halvex:InvalidFcnCallInput",
                         "Input " + std::to_string(input) +
                             " of the subgraph block is not a function-call input; " + inputs +
                             ".");
    }
    return static_cast<std::size_t>(input - numDataInputs_);
}

HXExecBlock* HXSubgraphExecBlock::GetFcnCallGateway(int input) const
{
    return subgraph_->GetFcnCallInputGateways()[FcnCallGatewayIndex(input)];
}

KRFcnCallExecBlock& HXSubgraphExecBlock::GetFcnCallGatewayHostBlock(int input) const
{
    HXExecBlock* gateway = GetFcnCallGateway(input);
    // The result is null both when the gateway has no host object and when that object is of
    // another type.
    auto* host = dynamic_cast<KRFcnCallExecBlock*>(gateway->GetHostExecBlock());
    if (host == nullptr)
        RaiseEngineError("Halvex:FcnCallGatewayWithoutHostBlock",
                         "The function-call gateway '" + gateway->GetName() + "' at input " +
                             std::to_string(input) +
                             " of the subgraph block has no host function-call block.");
    return *host;
}

void HXSubgraphExecBlock::SetClockToHostTime() { subgraph_->SetCurrentTime(getCurrentTime()); }

void HXSubgraphExecBlock::RunFirstHitWork()
{
    if (subgraph_->AreInitialValuesDone())
        return;
    subgraph_->ComputeInitialValues();
    subgraph_->StartBlocks();
    // The flag is set last, so first-hit work cut short by an exception does not count as done.
    subgraph_->SetInitialValuesDone(true);
}

void HXSubgraphExecBlock::PropagateSampledInputs()
{
    const std::vector<HXExecBlock*>& gateways = subgraph_->GetDataInputGateways();
    const std::vector<std::int32_t>& sampleTimes = subgraph_->GetSampleTimeIndexes();
    for (std::size_t i = 0; i < numDataInputs_; ++i)
        if (IsSampleHit(sampleTimes[i], kStepTask))
            gateways[i]->PropagateInput(static_cast<int>(i));
}

void HXSubgraphExecBlock::Output()
{
    SetClockToHostTime();
    RunFirstHitWork();
    // Many subgraphs take no data from the host, and this runs at every step.
    if (numDataInputs_ != 0) {
        // Latching is asked of the whole subgraph before the first propagation; only the inputs
        // with a sample hit are then propagated.
        subgraph_->LatchInputs();
        PropagateSampledInputs();
    }
    subgraph_->RunEventsUntil(subgraph_->GetCurrentTime());
    // Read after the run, so it is the earliest event still pending, or infinity when the calendar
    // is empty.
    setVarTsNextHitTime(subgraph_->GetNextEventTime());
}

void HXSubgraphExecBlock::Start() { subgraph_->StartDiscreteBlocks(); }
void HXSubgraphExecBlock::Initialize() { subgraph_->InitializeDiscreteBlocks(); }
void HXSubgraphExecBlock::Enable() { subgraph_->EnableDiscreteBlocks(); }
void HXSubgraphExecBlock::Disable() { subgraph_->DisableDiscreteBlocks(); }
void HXSubgraphExecBlock::Terminate() { subgraph_->TerminateBlocks(); }

void HXSubgraphExecBlock::SimStatusChange(int status)
{
    if (status == 0)
        subgraph_->PauseBlocks();
    else if (status == 1)
        subgraph_->ContinueBlocks();
}

void HXSubgraphExecBlock::runFcnCallAtInputPort(int input, int /*element*/, int /*task*/)
{
    const std::size_t gateway = FcnCallGatewayIndex(input);
    // The first-hit work starts blocks that schedule from the clock.
    SetClockToHostTime();
    RunFirstHitWork();
    subgraph_->LatchInputs();
    // The gateway is told its position among the function-call gateways, not the block's input
    // number: input 3 behind 2 data inputs is passed as 1.
    subgraph_->GetFcnCallInputGateways()[gateway]->PropagateInput(static_cast<int>(gateway));
}

// The host's own operations keep the input's enabled state that its queries answer from.
void HXSubgraphExecBlock::enableFcnCallAtInputPort(int input, int element, int task, int flags)
{
    // Looked up first, so that a bad input or a missing host object raises before the host's
    // enabled state changes.
    KRFcnCallExecBlock& host = GetFcnCallGatewayHostBlock(input);
    KRFcnCallExecBlock::enableFcnCallAtInputPort(input, element, task, flags);
    host.enableFcnCallAtOutputPort(0, task);
}

void HXSubgraphExecBlock::disableFcnCallAtInputPort(int input, int element, int task, int flags)
{
    KRFcnCallExecBlock& host = GetFcnCallGatewayHostBlock(input);
    KRFcnCallExecBlock::disableFcnCallAtInputPort(input, element, task, flags);
    host.disableFcnCallAtOutputPort(0, task);
}

void HXSubgraphExecBlock::startFcnCallAtInputPort(int input, int /*element*/)
{
    GetFcnCallGatewayHostBlock(input).startFcnCallAtOutputPort(0);
}

void HXSubgraphExecBlock::initializeFcnCallAtInputPort(int input, int /*element*/, int /*flags*/,
                                                       int firstTime)
{
    GetFcnCallGatewayHostBlock(input).initializeFcnCallAtOutputPort(0, firstTime);
}
