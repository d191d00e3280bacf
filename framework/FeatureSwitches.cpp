/*
 * Keeps two process-wide switches and the host commands that read or set them. Both commands go
 * through RunFeatureCommand, differing only in the flag they pass; ReadRequest first validates the
 * whole call, so a refused argument raises before the flag is touched. C++ code reaches the same
 * flags through the getters and setters, without that validation.
 */
#include "framework/FeatureSwitches.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/sv_features.h>

#include <cmath>
#include <string>
#include <utility>

namespace {
bool internalFeatureFlag = false;
bool configSetCheckFlag = true;

[[noreturn]] void RaiseArgumentError()
{
    static const std::string message = "Invalid arguments passed to" + std::string(50, ' ') +
                                       "HxFeatureInternal. It accepts 0, 1 or 2" +
                                       std::string(49, ' ') +
                                       "as the input argument value. It returns" +
                                       std::string(50, ' ') + "at most 1 output argument.";
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("DES_GenericInternalErr", message), nullptr);
}

enum class FeatureRequest { Off = 0, On = 1, Query = 2 };

// One finite double whose truncation is 0, 1 or 2; anything else, an empty array among them,
// is refused before the value is converted.
FeatureRequest ReadRequest(int numOutputs, int numInputs, zxArray* inputs[])
{
    // RaiseArgumentError does not return, so inputs[0] is read only once the array is known to
    // exist and hold one argument.
    if (numInputs != 1 || inputs == nullptr || numOutputs < 0 || numOutputs > 1) {
        RaiseArgumentError();
    }
    const zxArray* argument = inputs[0];
    if (argument == nullptr || zxGetClassID(argument) != zxDOUBLE_CLASS ||
        zxGetNumberOfElements(argument) != 1) {
        RaiseArgumentError();
    }
    const double value = zxGetScalar(argument);
    // The finite test is needed for NaN, which passes both comparisons. The open bounds match
    // truncation toward zero: -0.5 becomes 0, 1.9 becomes 1 and 2.99 becomes 2, while -1 and 3 are
    // refused.
    if (!std::isfinite(value) || value <= -1.0 || value >= 3.0) {
        RaiseArgumentError();
    }
    return static_cast<FeatureRequest>(static_cast<int>(std::trunc(value)));
}

void RunFeatureCommand(bool& flag, int numOutputs, zxArray* outputs[], int numInputs,
                       zxArray* inputs[])
{
    const FeatureRequest request = ReadRequest(numOutputs, numInputs, inputs);
    // The flag is set before the answer is made, so a call with 1 answers 1. A query skips the
    // assignment and answers the current value.
    if (request != FeatureRequest::Query) {
        flag = request == FeatureRequest::On;
    }
    // A caller that asks for no output gets none, and its outputs array is left alone.
    if (numOutputs == 1 && outputs != nullptr) {
        zxArray* result = zxCreateDoubleScalar(flag ? 1.0 : 0.0);
        if (result == nullptr) {
            knsvThrowIExceptionFromDiagnostic(knsvCreateMemoryAllocationDiagnostic(), nullptr);
        }
        outputs[0] = result;
    }
}

void RegisterOnce(const char* name, knsvHostFunction command)
{
    // Looking the name up first makes repeated calls of RegisterFeatureSwitches harmless: an
    // existing entry keeps its command.
    if (svFindFeatureEntry(name) == nullptr) {
        svRegisterFeature(name, 0, nullptr, std::move(command));
        svIsFeatureEnabled(name);
    }
}
}  // namespace

void RegisterFeatureSwitches()
{
    RegisterOnce(kInternalFeatureCommandName, &InternalFeatureCommand);
    RegisterOnce(kConfigSetCheckFeatureCommandName, &ConfigSetCheckFeatureCommand);
}

void InternalFeatureCommand(int numOutputs, zxArray* outputs[], int numInputs,
                            zxArray* inputs[])
{
    RunFeatureCommand(internalFeatureFlag, numOutputs, outputs, numInputs, inputs);
}

void ConfigSetCheckFeatureCommand(int numOutputs, zxArray* outputs[], int numInputs,
                                  zxArray* inputs[])
{
    RunFeatureCommand(configSetCheckFlag, numOutputs, outputs, numInputs, inputs);
}

bool GetInternalFeatureFlag()
{
    return internalFeatureFlag;
}

void SetInternalFeatureFlag(bool on)
{
    internalFeatureFlag = on;
}

bool GetConfigSetCheckFlag()
{
    return configSetCheckFlag;
}

void SetConfigSetCheckFlag(bool on)
{
    configSetCheckFlag = on;
}
