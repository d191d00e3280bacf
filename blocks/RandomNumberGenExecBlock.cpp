/*
 * Produces random numbers on demand. CreatePolicies builds one generator for the chosen
 * distribution and an output that holds the address of the request callback; a request then runs
 * DrawValue, which moves one number from the generator to the output. The generator carries the
 * only state between requests, so the order of requests decides which number each one gets.
 */
#include "blocks/RandomNumberGenExecBlock.h"

#include "blocks/EntityBlockSupport.h"
#include "blocks/RandomNumberGenBlock.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"

namespace {
using enum RandomNumberGenBlock::Param;
}  // namespace

RandomNumberGenExecBlock::RandomNumberGenExecBlock(HXExecContext* context,
                                                   boost::shared_ptr<HXBlockParams> params,
                                                   KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    // Bound before CreatePolicies gives the callback's address to the output.
    request_.Set(this, &RandomNumberGenExecBlock::DrawValue, "SignalRequest");
}

void RandomNumberGenExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    const HXBlockParams& params = *GetParams();
    // Dialog numbers arrive as doubles, while the generators take integer seeds; the number of
    // values below is converted for the same reason.
    const int seed = ToInt32(params.GetDouble(kSeed));
    switch (params.GetInt(kDistribution)) {
    case RandomNumberGenBlock::kUniform:
        generator_ = context.CreateUniformRNGInput(this, seed, params.GetDouble(kMinimum),
                                                   params.GetDouble(kMaximum));
        break;
    case RandomNumberGenBlock::kDiscreteUniform:
        generator_ = context.CreateDiscreteUniformRNGInput(
            this, seed, params.GetDouble(kMinimum), params.GetDouble(kMaximum),
            ToInt32(params.GetDouble(kNumPoints)));
        break;
    default:
        generator_ = context.CreateExponentialRNGInput(this, seed, params.GetDouble(kMean));
        break;
    }
    output_ = context.CreateRequestOutport(this, 0, &request_);
}

EventResult RandomNumberGenExecBlock::DrawValue(DesEvent* event)
{
    // The event serves only as a trigger, so it is freed before the draw.
    delete event;
    output_->SetValue(generator_->GetValue(true));
    // Publishing comes after SetValue, so the requester receives the new number and not the
    // previous one.
    output_->Publish();
    return EventResult::Empty();
}
