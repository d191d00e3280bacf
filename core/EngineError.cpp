/*
 * Turns an identifier and a message into a host diagnostic and throws it, so control never returns
 * to the caller.
 */
#include "core/EngineError.h"

#include <korrin/diagnostics/kn_diagnostics.h>

void RaiseEngineError(const char* identifier, const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(identifier, message),
                                      nullptr);
}
