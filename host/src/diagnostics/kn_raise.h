// Raising the host's own errors from inside the host library.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>

[[noreturn]] inline void knRaise(const char* identifier, const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(identifier, message), nullptr);
}
