// How an exec block publishes one output. Every output policy owns a statistics accumulator
// and forwards the block's statistic calls to it, so a block updates a statistic without
// knowing whether it is shown on a port, kept without one, or nowhere. Changing the
// accumulator writes no port: only Publish does.
#pragma once

#include "core/ControlAlgorithm.h"
#include "core/ControlPolicy.h"
#include "core/EventResult.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class OutputControlPolicy : public ControlPolicy {
public:
    // Takes a share of the accumulator and attaches itself as its line. A policy without an
    // accumulator would fail at the first statistic call: an empty one raises
    // "Halvex:MissingStatisticAlgorithm".
    explicit OutputControlPolicy(boost::shared_ptr<ControlAlgorithm> algorithm);

    // A pull of a connected request input; default: the empty result.
    virtual EventResult HandleRequest(int port);
    // Writes the current value out; default: nothing. No caller reads the destinations'
    // results and the ports collect none, so the list is empty.
    virtual std::vector<EventResult> Publish();

    // Forwarded to the accumulator; Increment and Decrement answer its count.
    virtual double Increment();
    virtual double Decrement();
    virtual void AddSample(double sample);
    virtual void UpdateTimeAverage(double time, double value);
    virtual void SetBinaryState(bool state);
    virtual void SetState(double value);
    virtual void SampleLine();
    // Stores a value to publish later; default: nothing.
    virtual void SetValue(double value);

    const boost::shared_ptr<ControlAlgorithm>& GetAlgorithm() const { return algorithm_; }

private:
    boost::shared_ptr<ControlAlgorithm> algorithm_;  // never empty; shared with its creator
};

// An output without a port: the accumulator is kept and fed, and its value can be read.
class NullOutputPolicy : public OutputControlPolicy {
public:
    // Without an accumulator the policy makes a NullAlgorithm.
    explicit NullOutputPolicy(boost::shared_ptr<ControlAlgorithm> algorithm = {});

    double GetValue(bool refresh) override;  // the accumulator's value
};
