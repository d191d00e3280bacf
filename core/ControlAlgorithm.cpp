/*
 * Does the running arithmetic of the statistics. Leaves override the calls that concern them and
 * the rest fall through to the empty defaults, so an owner can forward any call without knowing
 * which leaf it holds.
 */
#include "core/ControlAlgorithm.h"

#include "core/OutputControlPolicy.h"

double ControlAlgorithm::Increment() { return 0.0; }
double ControlAlgorithm::Decrement() { return 0.0; }
void ControlAlgorithm::AddSample(double) {}
void ControlAlgorithm::UpdateTimeAverage(double, double) {}
void ControlAlgorithm::SetBinaryState(bool) {}
void ControlAlgorithm::SetState(double) {}
void ControlAlgorithm::SampleLine() {}
void ControlAlgorithm::AttachLine(OutputControlPolicy*) {}

void ControlAlgorithm::Reset()
{
    auxiliary_ = 0.0;
    value_ = 0.0;
}

double Counter::Increment() { return value_ += 1.0; }
double Counter::Decrement() { return value_ -= 1.0; }

Average::Average(double initialCount) { auxiliary_ = initialCount; }

void Average::AddSample(double sample)
{
    auxiliary_ += 1.0;
    // With an initial count of -1, samples 9 and 4 bring the count to 0 and then 1: the 9 never
    // enters the sum and the mean is 4.
    if (auxiliary_ == 0.0) {
        value_ = 0.0;
        return;
    }
    sum_ += sample;
    value_ = sum_ / auxiliary_;
}

void Average::Reset()
{
    ControlAlgorithm::Reset();
    sum_ = 0.0;
}

void TimeAverage::UpdateTimeAverage(double time, double value)
{
    // Updates (2, 3) and (4, 1) add 6 and 2, so the average at time 4 is 8 / 4 = 2.
    integral_ += (time - auxiliary_) * value;
    auxiliary_ = time;
    value_ = time != 0.0 ? integral_ / time : 0.0;
}

void TimeAverage::ResetAll()
{
    ControlAlgorithm::Reset();
    integral_ = 0.0;
}

void BinaryState::SetBinaryState(bool state) { value_ = state ? 1.0 : 0.0; }

void State::SetState(double value) { value_ = value; }

void ValueOnLine::SampleLine()
{
    // Without an attached line the last value stays.
    if (line_ != nullptr)
        value_ = line_->GetValue(true);
}

void ValueOnLine::AttachLine(OutputControlPolicy* line) { line_ = line; }
