// Inputs that no signal reaches: a dialog parameter, a constant, a random number.
#pragma once

#include "core/InputControlPolicy.h"
#include "core/RandomNumberGenerator.h"

#include <boost/shared_ptr.hpp>

class HXBlockParams;

// A dialog parameter, read at every call so that a tuned value shows at the next read.
class InputFromDialog : public InputControlPolicy {
public:
    InputFromDialog(HXBlockParams* params, int index);

    double GetValue(bool refresh) override;
    DesData GetData() override;

private:
    HXBlockParams* params_;  // not owned: the block's parameter set
    int index_;              // of the parameter in the set
};

class InputFromConstant : public InputControlPolicy {
public:
    explicit InputFromConstant(double value);

    double GetValue(bool refresh) override;  // element 0
    DesData GetData() override;              // shares the buffer

private:
    DesData value_;  // a real scalar
};

// The next number of a generator at every read; connecting restarts the sequence, so every
// run that connects the exec graph repeats it.
class InputFromRNG : public InputControlPolicy {
public:
    explicit InputFromRNG(boost::shared_ptr<RNGBase> generator);

    double GetValue(bool refresh) override;
    void Connect() override;

private:
    boost::shared_ptr<RNGBase> generator_;  // never empty
};
