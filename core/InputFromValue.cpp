/*
 * Answers reads from a parameter set, a stored scalar or a generator; the constructors refuse a
 * null parameter set or generator, so reads dereference them unchecked.
 */
#include "core/InputFromValue.h"

#include "core/EngineError.h"
#include "framework/HXBlockParams.h"

#include <utility>

InputFromDialog::InputFromDialog(HXBlockParams* params, int index) : params_(params), index_(index)
{
    if (params_ == nullptr)
        RaiseEngineError("Halvex:MissingBlockParameters",
                         "A dialog input needs the block's parameter set; none was given.");
}

double InputFromDialog::GetValue(bool) { return params_->GetDouble(index_); }

DesData InputFromDialog::GetData() { return params_->GetDesData(index_); }

InputFromConstant::InputFromConstant(double value) : value_(value) {}

double InputFromConstant::GetValue(bool) { return *value_.GetData(0); }

DesData InputFromConstant::GetData() { return value_; }

InputFromRNG::InputFromRNG(boost::shared_ptr<RNGBase> generator) : generator_(std::move(generator))
{
    // The member is tested, not the argument, which the move has left empty.
    if (!generator_)
        RaiseEngineError("Halvex:MissingRandomNumberGenerator",
                         "A random-number input needs a generator; none was given.");
}

// Two reads make two draws, so a caller that needs the same number twice must keep it.
double InputFromRNG::GetValue(bool) { return generator_->Draw(); }

void InputFromRNG::Connect() { generator_->Reset(); }
