/*
 * Gives the host simple built-in versions of functions that are called by name, so such calls work
 * without a full environment. Each one checks its arguments as far as it needs them, raises
 * through knRaise and fills the outputs asked for. Installation leaves existing entries alone, so
 * it may run more than once and after the host's own functions are in place.
 */
#include <korrin/env/kn_host_env_defaults.h>

#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>

#include "diagnostics/kn_raise.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {
void installUnlessPresent(const char* name, knsvHostFunction function)
{
    // knsvInstallFunction would overwrite an entry, so without this test a host's own function of
    // the same name would be lost.
    if (!knsvIsFunctionInstalled(name))
        knsvInstallFunction(name, std::move(function));
}

void checkConfiguration(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[])
{
    // The count is tested first, because inputs[0] may only be read when there is one input.
    if (numInputs != 1 || !zxIsNumeric(inputs[0]) || zxGetNumberOfElements(inputs[0]) != 1 || numOutputs > 2)
        knRaise("Korrin:InvalidArguments", "hx_checkconfigsetoptimpane takes a model handle and gives two results.");
    for (int i = 0; i < numOutputs; ++i)
        outputs[i] = zxCreateDoubleScalar(0.0);
}

void feature(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[])
{
    if (numInputs != 1 || !zxIsChar(inputs[0]) || numOutputs > 1)
        knRaise("Korrin:InvalidArguments", "feature takes one feature name and gives one result.");
    // The text comes from malloc, so zxFree is the matching release; the unique_ptr also frees it
    // when knRaise below leaves by an exception.
    const std::unique_ptr<char, decltype(&zxFree)> name(zxArrayToString(inputs[0]), &zxFree);
    if (!name || std::string(name.get()) != "ShowFigureWindows")
        knRaise("Korrin:UnknownFeature",
                "The host has no feature '" + std::string(name ? name.get() : "") + "'.");
    // With no result asked for, the call only checks the name. The one known feature is reported
    // as 0, that is, off.
    if (numOutputs == 1)
        outputs[0] = zxCreateDoubleScalar(0.0);
}

// Any arguments; an empty double array for each result asked for.
void emptyResults(int numOutputs, zxArray* outputs[], int /*numInputs*/, zxArray* /*inputs*/[])
{
    // A failed allocation leaves null here, which knsvFEVAL_NoThrow reports as a missing result.
    for (int i = 0; i < numOutputs; ++i)
        outputs[i] = zxCreateDoubleMatrix_730(0, 0, zxREAL);
}
}  // namespace

void knInstallDefaultHostFunctions()
{
    installUnlessPresent("hx_checkconfigsetoptimpane", checkConfiguration);
    installUnlessPresent("feature", feature);
    installUnlessPresent("des_iconLoad", emptyResults);
    installUnlessPresent("hx_scope_support", emptyResults);
    installUnlessPresent("hx_scope", emptyResults);
}
