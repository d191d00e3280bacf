// Tests of host evaluated parameter values from which blocks compose their parameter checks.
// An absent value (null) passes every test; the blocks raise their own errors on a refusal.
#pragma once

#include <korrin/block/kr_prm_value.h>

#include <cstddef>

std::size_t GetNumElements(const KrEvaledPrmValue& value);
bool IsComplex(const KrEvaledPrmValue& value);
const double* GetRealData(const KrEvaledPrmValue& value);

bool IsScalarOrAbsent(const KrEvaledPrmValue* value);
// The host's integer-vector or integer-matrix test.
bool IsIntegerArrayOrAbsent(const KrEvaledPrmValue* value);
// Some element is +infinity or -infinity.
bool HasInfiniteElement(const KrEvaledPrmValue* value);
// Real, and every element a number within the bounds; a value without elements passes.
bool IsRealInRange(const KrEvaledPrmValue* value, double low, double high, bool lowIncluded,
                   bool highIncluded);
// A count that may be unbounded: one element, +infinity or a real integer of at least 1.
bool IsPositiveIntOrInf(const KrEvaledPrmValue* value);
