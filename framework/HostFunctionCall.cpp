/*
 * Calls host functions by name and gives their results to an array list whichever way the call
 * ends. Both wrappers create a HeldResults before the host call, and its destructor does the
 * handing over, on a normal return and during unwinding alike. FirstDouble reads a number out of
 * such a result.
 */
#include "framework/HostFunctionCall.h"

#include <korrin/env/kn_host_functions.h>

namespace {
class HeldResults {
public:
    HeldResults(ZxArrayList& arrays, zxArray** results, int count)
        : arrays_(arrays), results_(results), count_(count) {}
    HeldResults(const HeldResults&) = delete;
    HeldResults& operator=(const HeldResults&) = delete;
    // All count_ entries are passed on, filled by the call or not, so the caller must set them to
    // null beforehand.
    ~HeldResults() { arrays_.AddArrays(count_, results_); }

private:
    ZxArrayList& arrays_;
    zxArray** results_;
    int count_;
};
}  // namespace

void CallHostFunction(ZxArrayList& arrays, int numOutputs, zxArray* outputs[], int numInputs,
                      zxArray* inputs[], const char* name)
{
    HeldResults held(arrays, outputs, numOutputs);
    knsvFEVAL(numOutputs, outputs, numInputs, inputs, name);
}

knsvDiagnosticPtr CallHostFunctionNoThrow(ZxArrayList& arrays, int numOutputs,
                                          zxArray* outputs[], int numInputs, zxArray* inputs[],
                                          const char* name)
{
    HeldResults held(arrays, outputs, numOutputs);
    return knsvFEVAL_NoThrow(numOutputs, outputs, numInputs, inputs, name);
}

std::optional<double> FirstDouble(const zxArray* answer)
{
    // The null test must come first, as the other two read the array. A logical true gives nothing
    // rather than 1.0, because only the double type passes.
    if (answer == nullptr || !zxIsDouble(answer) || zxIsEmpty(answer))
        return std::nullopt;
    return zxGetPr(answer)[0];
}
