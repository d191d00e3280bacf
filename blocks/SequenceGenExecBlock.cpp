/*
 * Answers each request of output 0 with one number: request_ calls NextValue, which picks an
 * element, sets it on the output and publishes it. The position next_ carries over between
 * requests, while the sequence and its width are read again each time.
 */
#include "blocks/SequenceGenExecBlock.h"

#include "blocks/SequenceGenBlock.h"

#include "core/DesData.h"
#include "core/DesDataInfo.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"

#include <limits>

SequenceGenExecBlock::SequenceGenExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    request_.Set(this, &SequenceGenExecBlock::NextValue, "SignalRequest");
}

void SequenceGenExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    sequence_ = context.CreateInputFromDialog(this, GetParams().get(),
                                              SequenceGenBlock::kVectorOutputValues);
    output_ = context.CreateRequestOutport(this, 0, &request_);
}

EventResult SequenceGenExecBlock::NextValue(DesEvent* event)
{
    delete event;
    const DesData sequence = sequence_->GetData();
    const double* elements = sequence.GetData(0);
    // The check refuses empty sequences; a value without elements still reads nothing.
    const int count = elements != nullptr ? sequence.GetInfo()->GetWidth() : 0;
    // With three elements, next_ goes from 0 to 3 over three requests; the fourth fails the test
    // and takes its value from ValueAfterEnd.
    const double value = next_ < count ? elements[next_++] : ValueAfterEnd(elements, count);
    output_->SetValue(value);
    output_->Publish();
    return EventResult::Empty();
}

double SequenceGenExecBlock::ValueAfterEnd(const double* elements, int count)
{
    if (count == 0)
        return 0.0;
    switch (GetParams()->GetInt(SequenceGenBlock::kFormOutputOpt)) {
    case SequenceGenBlock::kCyclicRepetition:
        // Element 0 is returned right here, so the next request must continue at element 1.
        next_ = 1;
        return elements[0];
    case SequenceGenBlock::kHoldFinalValue:
        // next_ stays at the end, so later requests come here again and repeat the same value.
        return elements[count - 1];
    case SequenceGenBlock::kSetToInfinity:
        return std::numeric_limits<double>::infinity();
    default:
        return 0.0;
    }
}
