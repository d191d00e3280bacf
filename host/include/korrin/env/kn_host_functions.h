// Host-environment functions called by name. Arguments and results are host arrays, which this
// registry only passes along: it never looks inside one.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <functional>
#include <string>

struct zxArray_tag;
typedef zxArray_tag zxArray;

// Fills outputs[0 .. numOutputs) from inputs[0 .. numInputs); raises to fail. The caller owns
// the arguments and every result, also the results set before a failure.
using knsvHostFunction = std::function<void(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[])>;

// Installing a name again replaces the function.
void knsvInstallFunction(const std::string& name, knsvHostFunction function);
void knsvRemoveFunction(const std::string& name);
bool knsvIsFunctionInstalled(const std::string& name);

// Each call sets every requested result to null before the function runs, and fails with
// "Korrin:UndefinedFunction" for a name that is not installed, "Korrin:InvalidArguments" for
// negative counts or missing argument arrays, "Korrin:MissingOutput" when the function leaves a
// requested result null, or with the function's own diagnostic ("Korrin:HostFunctionError"
// for an error that is not one).
void knsvFEVAL(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[], const char* name);
// The same without raising: the failure comes back as a diagnostic with items, success as one
// without.
knsvDiagnosticPtr knsvFEVAL_NoThrow(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[],
                                    const char* name);
// The interpreter's trapped call: like knsvFEVAL_NoThrow.
knsvDiagnosticPtr inCallFcnWithTrap(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[],
                                    const char* name);
