/*
 * Drives one output from two sources: a parameter loaded once while the policies are built, then
 * the input, through a callback. The constructor binds the callback first because CreatePolicies
 * hands its address to the input; from then on input updates reach the output through CopyInput
 * alone.
 */
#include "blocks/InitialValueExecBlock.h"

#include "blocks/InitialValueBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"
#include "core/StatisticMode.h"
#include "framework/HXBlockParams.h"

InitialValueExecBlock::InitialValueExecBlock(HXExecContext* context,
                                             boost::shared_ptr<HXBlockParams> params,
                                             KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    copy_.Set(this, &InitialValueExecBlock::CopyInput, "CopyValueFromInport2Outport");
}

void InitialValueExecBlock::CreatePolicies(KRBlock*)
{
    input_ = GetExecContext()->CreateReactiveInport(this, 0, kUpdateSampleTimeHit, kEdgeEither,
                                                    kExecuteDirect, 0, &copy_);
    output_.Create(*this, 0, new State, kStatisticOn);
    // Loaded while the policies are built, so the output has a value before CopyInput has ever
    // run.
    output_.Change().SetState(GetParams()->GetDouble(InitialValueBlock::kInitialValue));
}

EventResult InitialValueExecBlock::CopyInput(DesEvent* event)
{
    // The callback owns the event it is handed and frees it; the copy needs only the input's
    // value.
    delete event;
    output_.SetState(input_->GetValue(true));
    return EventResult::Empty();
}
