/*
 * Dereferences the bound pointer at each read, so a value the generated code changes in place is
 * seen by the next GetDouble.
 */
#include "framework/HXBlockParamsExe.h"

double HXBlockParamsExe::GetDouble(int i) const
{
    const TypedBlockParam<DesData>& parameter = Typed<DesData>(i);
    if (parameter.IsTunable()) {
        auto bound = valuePointers_.find(parameter.GetRunTimeIndex());
        if (bound != valuePointers_.end())
            return *bound->second;
    }
    return FirstElement(i, parameter);
}

void HXBlockParamsExe::BindValuePointer(int runTimeIndex, const double* value)
{
    valuePointers_.emplace(runTimeIndex, value);
}
