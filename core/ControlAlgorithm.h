// Statistics accumulators: the plain arithmetic behind every statistic a block reports and
// every value an output policy holds. Each output policy owns one and forwards the block's
// statistic calls to it; changing an accumulator never writes a port, publishing does.
#pragma once

class OutputControlPolicy;

// Every operation does nothing unless a leaf overrides it; Increment and Decrement answer a
// meaningful count only in Counter.
class ControlAlgorithm {
public:
    ControlAlgorithm() = default;
    ControlAlgorithm(const ControlAlgorithm&) = delete;
    ControlAlgorithm& operator=(const ControlAlgorithm&) = delete;
    virtual ~ControlAlgorithm() = default;

    virtual double Increment();
    virtual double Decrement();
    virtual void AddSample(double sample);
    // value: the level that held from the last update until time.
    virtual void UpdateTimeAverage(double time, double value);
    virtual void SetBinaryState(bool state);
    virtual void SetState(double value);
    virtual void SampleLine();
    // Every output policy announces itself here when it takes the accumulator.
    virtual void AttachLine(OutputControlPolicy* line);
    virtual void Reset();

    // What output policies read and publish.
    double GetValue() const { return value_; }

protected:
    double auxiliary_ = 0.0;  // meaning per leaf: sample count, last update time
    double value_ = 0.0;      // the current value
};

// A count that may go below zero.
class Counter : public ControlAlgorithm {
public:
    double Increment() override;  // the count after the call
    double Decrement() override;
};

// Mean of the samples. An initial count of -1 makes the first sample not count (no interval
// exists before the first one); a reset restarts the count at 0 whatever the initial one.
class Average : public ControlAlgorithm {
public:
    explicit Average(double initialCount);

    void AddSample(double sample) override;
    void Reset() override;

private:
    double sum_ = 0.0;  // of the samples counted
};

// Time average over [0, t] of a piecewise constant level. Reset keeps the integral, so the
// next update still sums what came before; ResetAll forgets it too.
class TimeAverage : public ControlAlgorithm {
public:
    void UpdateTimeAverage(double time, double value) override;
    virtual void ResetAll();

private:
    double integral_ = 0.0;  // of the level over [0, last update]
};

// 1 or 0.
class BinaryState : public ControlAlgorithm {
public:
    void SetBinaryState(bool state) override;
};

// The last value set.
class State : public ControlAlgorithm {
public:
    void SetState(double value) override;
};

// The value on its line, read when asked to sample: the line's port buffer.
class ValueOnLine : public ControlAlgorithm {
public:
    void SampleLine() override;
    void AttachLine(OutputControlPolicy* line) override;

private:
    OutputControlPolicy* line_ = nullptr;  // not owned: the policy that owns this accumulator
};

// Ignores everything; its value stays 0.
class NullAlgorithm : public ControlAlgorithm {
};
