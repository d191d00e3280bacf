// Raises a host diagnostic for a fault found by the event engine.
#pragma once

#include <string>

// identifier: "Halvex:UpperCamelWord".
[[noreturn]] void RaiseEngineError(const char* identifier, const std::string& message);
