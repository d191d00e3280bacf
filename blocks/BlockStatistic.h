// One statistic output of a block. The block feeds the accumulator whatever its dialog shows;
// the exec context gives the statistic a port only when the statistic's switch asks for one,
// so the block's code is the same with and without the port.
#pragma once

#include "core/OutputControlPolicy.h"

#include <boost/shared_ptr.hpp>

class ControlAlgorithm;
class HXExecBlock;

class BlockStatistic {
public:
    // output: the block's logical signal output; mode: the statistic's switch (StatisticMode).
    // Takes ownership of the accumulator.
    void Create(HXExecBlock& block, int output, ControlAlgorithm* algorithm, int mode);

    // Changes published at once.
    void Increment()
    {
        policy_->Increment();
        Publish();
    }
    void Decrement()
    {
        policy_->Decrement();
        Publish();
    }
    void AddSample(double sample)
    {
        policy_->AddSample(sample);
        Publish();
    }
    void UpdateTimeAverage(double time, double level)
    {
        policy_->UpdateTimeAverage(time, level);
        Publish();
    }
    void SetBinaryState(bool state)
    {
        policy_->SetBinaryState(state);
        Publish();
    }
    void SetState(double value)
    {
        policy_->SetState(value);
        Publish();
    }
    void Publish() { policy_->Publish(); }

    // For a change whose publication comes later.
    OutputControlPolicy& Change() const { return *policy_; }
    // The accumulator's value: what the next Publish writes.
    double GetValue() const { return policy_->GetAlgorithm()->GetValue(); }

private:
    boost::shared_ptr<OutputControlPolicy> policy_;  // shared with the block's policy list
};
