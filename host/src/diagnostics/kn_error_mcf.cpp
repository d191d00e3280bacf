/*
 * Turns a model construction code into a diagnostic, with 0 standing for lack of memory and not
 * for success, and passes non-empty diagnostics on as warnings.
 */
#include <korrin/diagnostics/kn_error_mcf.h>

knsvDiagnosticPtr knErrorMCF(int code)
{
    if (code == 0)
        return knsvCreateMemoryAllocationDiagnostic();
    const std::string message = "The model could not be built (error " + std::to_string(code) + ").";
    return knsvCreateDiagnosticFromIdAndMsg("Korrin:ModelConstructionError", message);
}

void knDisplayErrorsAndReturn(const knsvDiagnosticPtr& diagnostic)
{
    if (diagnostic && !diagnostic->items.empty())
        knsvReportAsWarning(diagnostic);
}
