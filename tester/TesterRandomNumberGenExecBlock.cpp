/*
 * Draws a random number for each request. The constructor binds DrawValue to request_, and
 * CreatePolicies then builds the generator for the chosen distribution and an output that is given
 * the address of request_. A request thus ends in DrawValue, which moves one number from numbers_
 * to output_, so both must have been created before the first request.
 */
#include "tester/TesterRandomNumberGenExecBlock.h"

#include "blocks/EntityBlockSupport.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"
#include "framework/HXBlockParams.h"

namespace {
// These repeat the values of the host block's enums and have to change together with them, as
// parameters are read by index.
enum Param { kDistribution = 0, kMinimum = 1, kMaximum = 2, kNumPoints = 3, kMean = 4, kSeed = 5 };
enum Distribution { kUniform = 0, kDiscreteUniform = 1, kExponential = 2 };
}  // namespace

TesterRandomNumberGenExecBlock::TesterRandomNumberGenExecBlock(
    HXExecContext* context, boost::shared_ptr<HXBlockParams> params, KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    request_.Set(this, &TesterRandomNumberGenExecBlock::DrawValue, "SignalRequest");
}

void TesterRandomNumberGenExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    const HXBlockParams& params = *GetParams();
    // Numeric parameters are stored as doubles, so the seed, and below it the number of points,
    // are converted to 32-bit integers.
    const std::int32_t seed = ToInt32(params.GetDouble(kSeed));
    switch (params.GetInt(kDistribution)) {
    case kDiscreteUniform:
        numbers_ = context.CreateDiscreteUniformRNGInput(
            this, seed, params.GetDouble(kMinimum), params.GetDouble(kMaximum),
            ToInt32(params.GetDouble(kNumPoints)));
        break;
    case kExponential:
        numbers_ = context.CreateExponentialRNGInput(this, seed, params.GetDouble(kMean));
        break;
    case kUniform:
    // An unknown option gets the uniform generator, in line with the host block's check, so
    // numbers_ is set on every path.
    default:
        numbers_ = context.CreateUniformRNGInput(this, seed, params.GetDouble(kMinimum),
                                                 params.GetDouble(kMaximum));
        break;
    }
    output_ = context.CreateRequestOutport(this, 0, &request_);
}

EventResult TesterRandomNumberGenExecBlock::DrawValue(DesEvent* event)
{
    // The callback disposes of the event itself, and nothing below may use it.
    delete event;
    output_->SetValue(numbers_->GetValue(true));
    output_->Publish();
    return EventResult::Empty();
}
