// The code generator's target header, written beside every generated program: the host
// simulation loop's schedule in C, the target-language functions and the printing of rows.
#pragma once

inline constexpr const char* knTargetHeaderName = "korrin_target.h";

// The header's text; the same for every model.
const char* knTargetHeaderText();
