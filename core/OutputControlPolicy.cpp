/*
 * Gives output policies their default behaviour by forwarding statistics calls to one accumulator,
 * while requests, publishing and direct value setting do nothing unless a subclass overrides them.
 * The constructor links both ways: the policy holds the accumulator, and the accumulator is told
 * which policy it serves.
 */
#include "core/OutputControlPolicy.h"

#include "core/EngineError.h"

#include <utility>

OutputControlPolicy::OutputControlPolicy(boost::shared_ptr<ControlAlgorithm> algorithm)
    : algorithm_(std::move(algorithm))
{
    if (!algorithm_)
        RaiseEngineError("Halvex:MissingStatisticAlgorithm",
                         "An output policy needs a statistics accumulator; none was given.");
    // Runs before any derived constructor body, so virtual calls made on this policy from here
    // would not reach a subclass's overrides.
    algorithm_->AttachLine(this);
}

EventResult OutputControlPolicy::HandleRequest(int) { return EventResult::Empty(); }
std::vector<EventResult> OutputControlPolicy::Publish() { return {}; }
double OutputControlPolicy::Increment() { return algorithm_->Increment(); }
double OutputControlPolicy::Decrement() { return algorithm_->Decrement(); }
void OutputControlPolicy::AddSample(double sample) { algorithm_->AddSample(sample); }
void OutputControlPolicy::UpdateTimeAverage(double time, double value)
{
    algorithm_->UpdateTimeAverage(time, value);
}
void OutputControlPolicy::SetBinaryState(bool state) { algorithm_->SetBinaryState(state); }
void OutputControlPolicy::SetState(double value) { algorithm_->SetState(value); }
void OutputControlPolicy::SampleLine() { algorithm_->SampleLine(); }
void OutputControlPolicy::SetValue(double) {}

namespace {
// The substitution happens before the base constructor's check, so a null argument to
// NullOutputPolicy does not raise.
boost::shared_ptr<ControlAlgorithm> OrNullAlgorithm(boost::shared_ptr<ControlAlgorithm> algorithm)
{
    if (!algorithm)
        algorithm.reset(new NullAlgorithm);
    return algorithm;
}
}  // namespace

NullOutputPolicy::NullOutputPolicy(boost::shared_ptr<ControlAlgorithm> algorithm)
    : OutputControlPolicy(OrNullAlgorithm(std::move(algorithm)))
{
}

double NullOutputPolicy::GetValue(bool) { return GetAlgorithm()->GetValue(); }
