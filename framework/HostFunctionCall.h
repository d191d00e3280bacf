// Host-environment calls whose arguments and results all belong to one array list, so that
// nothing leaks when a call fails: the results set before a failure are the caller's too.
#pragma once

#include "framework/ZxArrayList.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <optional>

// Raises the function's failure.
void CallHostFunction(ZxArrayList& arrays, int numOutputs, zxArray* outputs[], int numInputs,
                      zxArray* inputs[], const char* name);
// The failure comes back as a diagnostic with items.
knsvDiagnosticPtr CallHostFunctionNoThrow(ZxArrayList& arrays, int numOutputs,
                                          zxArray* outputs[], int numInputs, zxArray* inputs[],
                                          const char* name);

// The first element of a non-empty double array; nothing for a missing, empty or
// non-numeric answer.
std::optional<double> FirstDouble(const zxArray* answer);
