/*
 * Plays a vector back one element per request and wraps at its end. The constructor binds
 * NextValue to request_, which CreatePolicies hands to the output. Between requests only the index
 * next_ is kept; the vector and its width are read again each time.
 */
#include "tester/TesterSequenceGenExecBlock.h"

#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"

TesterSequenceGenExecBlock::TesterSequenceGenExecBlock(HXExecContext* context,
                                                       boost::shared_ptr<HXBlockParams> params,
                                                       KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    request_.Set(this, &TesterSequenceGenExecBlock::NextValue, "SignalRequest");
}

void TesterSequenceGenExecBlock::CreatePolicies(KRBlock*)
{
    sequence_ = GetExecContext()->CreateInputFromDialog(this, GetParams().get(), 0);
    output_ = GetExecContext()->CreateRequestOutport(this, 0, &request_);
}

// The check refuses an empty sequence; one that gets here all the same publishes nothing.
EventResult TesterSequenceGenExecBlock::NextValue(DesEvent* event)
{
    delete event;
    const DesData sequence = sequence_->GetData();
    const double* values = sequence.GetData(0);
    const int width = sequence.GetInfo()->GetWidth();
    if (values == nullptr || width <= 0)
        return EventResult::Empty();
    // Guards against a vector shorter than the index expects: with next_ = 5 and a width of 3,
    // element 0 is given and next_ becomes 1.
    const int k = next_ < width ? next_ : 0;
    // With a width of 3 the indexes run 0, 1, 2, 0; with a width of 1 the index stays 0.
    next_ = k + 1 < width ? k + 1 : 0;
    output_->SetValue(values[k]);
    output_->Publish();
    return EventResult::Empty();
}
