// Raising the host's own errors from inside the host library.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <charconv>
#include <cmath>
#include <string>

[[noreturn]] inline void knRaise(const char* identifier, const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(identifier, message), nullptr);
}

// A number in a message as the user wrote it: the shortest text that reads back the same, so
// that 1e-300 is not shown as 0.000000.
inline std::string knNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
