// The parameter set of the generated executable, rebuilt from the texts the code generator
// wrote. Tunable doubles are read through value pointers the generated code binds by run-time
// index; an index never bound reads the parameter's text value.
#pragma once

#include "framework/HXBlockParams.h"

#include <map>

class HXBlockParamsExe final : public HXBlockParams {
public:
    HXBlockParamsExe() = default;

    // Sets of the executable are never copied: null.
    HXBlockParams* clone() const override { return nullptr; }
    double GetDouble(int i) const override;

    // Binds value to a run-time index; an index bound already keeps its pointer.
    void BindValuePointer(int runTimeIndex, const double* value);

private:
    std::map<int, const double*> valuePointers_;  // by run-time index; owned by the generated code
};
