/*
 * Keeps a program-wide table of functions by name and calls them with array arguments.
 * knsvFEVAL_NoThrow does the work: it checks the arguments, looks up the name, runs the function
 * and turns every failure, exceptions included, into a diagnostic. knsvFEVAL throws that
 * diagnostic instead, while inCallFcnWithTrap returns it unchanged. Success is a diagnostic
 * without items, not a null pointer.
 */
#include <korrin/env/kn_host_functions.h>

#include <map>

namespace {
std::map<std::string, knsvHostFunction>& registry()
{
    static std::map<std::string, knsvHostFunction> functions;
    return functions;
}

knsvDiagnosticPtr failure(const char* identifier, const std::string& message)
{
    return knsvCreateDiagnosticFromIdAndMsg(identifier, message);
}

knsvDiagnosticPtr success() { return std::make_shared<knsvDiagnostic>(); }
}  // namespace

void knsvInstallFunction(const std::string& name, knsvHostFunction function)
{
    // An existing function of that name is replaced without notice; code that wants to keep it has
    // to ask knsvIsFunctionInstalled first.
    registry()[name] = std::move(function);
}

void knsvRemoveFunction(const std::string& name) { registry().erase(name); }

bool knsvIsFunctionInstalled(const std::string& name) { return registry().count(name) != 0; }

knsvDiagnosticPtr knsvFEVAL_NoThrow(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[],
                                    const char* name)
{
    if (numOutputs < 0 || numInputs < 0 || (numOutputs > 0 && !outputs) || (numInputs > 0 && !inputs))
        return failure("Korrin:InvalidArguments", "Invalid arguments for a call of '" +
                                                      std::string(name ? name : "") + "'.");
    // Cleared before the lookup, so that after any later failure an entry is either null or a
    // result the function did set, and the check at the end can tell the two apart.
    for (int i = 0; i < numOutputs; ++i)
        outputs[i] = nullptr;
    const std::string fname = name ? name : "";
    const auto found = registry().find(fname);
    // An empty function object can be installed; calling it would throw std::bad_function_call, so
    // it is treated as an undefined name.
    if (found == registry().end() || !found->second)
        return failure("Korrin:UndefinedFunction", "Undefined function '" + fname + "'.");
    try {
        found->second(numOutputs, outputs, numInputs, inputs);
    } catch (const knsvDiagnosticException& e) {
        // The function's own diagnostic is passed on whole, which keeps its identifier and blocks;
        // the handlers below have only a text to offer and use a general identifier.
        return std::make_shared<knsvDiagnostic>(e.diagnostic());
    } catch (const std::exception& e) {
        return failure("Korrin:HostFunctionError", "Error in '" + fname + "': " + e.what());
    } catch (...) {
        return failure("Korrin:HostFunctionError", "Error in '" + fname + "'.");
    }
    // Results are counted from 1 in the message: if two are asked for and the second stays null,
    // it says "result 2 of 2". Those already set stay in outputs for the caller to destroy.
    for (int i = 0; i < numOutputs; ++i)
        if (!outputs[i])
            return failure("Korrin:MissingOutput", "'" + fname + "' did not set result " + std::to_string(i + 1) +
                                                       " of " + std::to_string(numOutputs) + ".");
    return success();
}

void knsvFEVAL(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[], const char* name)
{
    const knsvDiagnosticPtr diagnostic = knsvFEVAL_NoThrow(numOutputs, outputs, numInputs, inputs, name);
    // The pointer is also non-null on success, so the number of items has to decide.
    if (knsvGetNumItemsInDiagnostic(diagnostic) > 0)
        knsvThrowIExceptionFromDiagnostic(diagnostic, nullptr);
}

knsvDiagnosticPtr inCallFcnWithTrap(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[],
                                    const char* name)
{
    return knsvFEVAL_NoThrow(numOutputs, outputs, numInputs, inputs, name);
}
