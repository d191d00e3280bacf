// The host's evaluator of dialog edit texts: numbers (real and complex, Inf, NaN, pi), matrices,
// cell arrays, quoted text and + - * / arithmetic, evaluated into host arrays.
#pragma once

#include <korrin/env/zx.h>

#include <string>

// Evaluates an edit text into a new host array owned by the caller; null with a message in error when the text does not evaluate. Never throws.
zxArray* knEvalText(const std::string& text, std::string& error);
