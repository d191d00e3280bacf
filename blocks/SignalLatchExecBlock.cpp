/*
 * Wires two event inputs and one pulled data input around a single stored double. The constructor
 * binds the two callbacks, CreatePolicies hands their addresses to the inputs, and from then on
 * the callbacks do the work. Both share memory_: WriteMemory replaces it and ReadMemory only
 * publishes it, so a read never pulls the data input.
 */
#include "blocks/SignalLatchExecBlock.h"

#include "blocks/SignalEventInput.h"
#include "blocks/SignalLatchBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromPort.h"
#include "core/SignalExecutionPolicy.h"
#include "framework/HXBlockParams.h"

#include <memory>

namespace {
using enum SignalLatchBlock::Param;
enum Input { kWriteInput = 0, kReadInput = 1, kDataInput = 2 };
enum Output { kState = 0, kWritten = 1, kRead = 2 };
}  // namespace

SignalLatchExecBlock::SignalLatchExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock),
      memory_(GetParams()->GetDouble(kInitValue))
{
    write_.Set(this, &SignalLatchExecBlock::WriteMemory, "MemoryWrite");
    read_.Set(this, &SignalLatchExecBlock::ReadMemory, "MemoryRead");
}

void SignalLatchExecBlock::CreatePolicies(KRBlock*)
{
    const HXBlockParams& params = *GetParams();
    CreateSignalEventInput(
        *this, kWriteInput,
        ReadSignalEventSettings(params, SignalEventParamsFrom(kWriteUpon), kExecuteDirect),
        &write_);
    // Reading upon writes passes update type 3 to an input the block does not show.
    CreateSignalEventInput(
        *this, kReadInput,
        ReadSignalEventSettings(params, SignalEventParamsFrom(kReadUpon), kExecuteDirect),
        &read_);
    data_ = GetExecContext()->CreateRequestInport(this, kDataInput);
    state_.Create(*this, kState, new BinaryState, params.GetBool(kReportState));
    mem_.Create(*this, kWritten, new State, params.GetBool(kReportMemUponWrite));
    out_.Create(*this, kRead, new State, params.GetBool(kReportMemUponRead));
    // memory_ still holds InitValue here, so a read that comes before the first write leaves "out"
    // at the same value.
    mem_.Change().SetState(memory_);
    out_.Change().SetState(memory_);
    readsUponWrite_ = params.GetInt(kReadUpon) == SignalLatchBlock::kReadUponWrite;
}

EventResult SignalLatchExecBlock::WriteMemory(DesEvent* event)
{
    const std::unique_ptr<DesEvent> owned(event);  // deleted also when the pull raises
    // The pull comes before any output changes, so when it raises, the memory, "mem" and "st" keep
    // their former values.
    memory_ = data_->GetValue(true);
    mem_.SetState(memory_);
    state_.SetBinaryState(true);
    // Must come last: with 5 at the data input, "mem" and then "out" become 5, and "st" goes to 1
    // and back to 0. The write event stays owned here, hence the null.
    if (readsUponWrite_)
        ReadMemory(nullptr);
    return EventResult::Empty();
}

EventResult SignalLatchExecBlock::ReadMemory(DesEvent* event)
{
    delete event;
    out_.SetState(memory_);
    state_.SetBinaryState(false);
    return EventResult::Empty();
}
