/*
 * Answers yes-or-no questions about one evaluated parameter value without changing it. The
 * accessors at the top forward to the value; the predicates read counts and elements through them
 * and leave the integer question to the host's gkp functions.
 */
#include "framework/ParamChecks.h"

#include <cmath>
#include <limits>

std::size_t GetNumElements(const KrEvaledPrmValue& value) { return value.getNumElements(); }
bool IsComplex(const KrEvaledPrmValue& value) { return value.isComplex(); }
const double* GetRealData(const KrEvaledPrmValue& value) { return value.getRealData(); }

bool IsScalarOrAbsent(const KrEvaledPrmValue* value)
{
    // A value with no elements has count 0 and is refused.
    return value == nullptr || GetNumElements(*value) == 1;
}

bool IsIntegerArrayOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || gkp_IsIntVector(value) || gkp_IsInt2dMatrix(value);
}

bool HasInfiniteElement(const KrEvaledPrmValue* value)
{
    if (value == nullptr)
        return false;
    const double* data = GetRealData(*value);
    for (std::size_t i = 0; i < GetNumElements(*value); ++i)
        if (std::isinf(data[i]))
            return true;
    return false;
}

bool IsRealInRange(const KrEvaledPrmValue* value, double low, double high, bool lowIncluded,
                   bool highIncluded)
{
    if (value == nullptr)
        return true;
    // Complex values are refused before the loop, so only real numbers are compared.
    if (IsComplex(*value))
        return false;
    const double* data = GetRealData(*value);
    for (std::size_t i = 0; i < GetNumElements(*value); ++i) {
        const double x = data[i];
        // With low 0 excluded and high 1 included, 0 fails and 1 passes.
        const bool aboveLow = lowIncluded ? x >= low : x > low;
        const bool belowHigh = highIncluded ? x <= high : x < high;
        if (std::isnan(x) || !aboveLow || !belowHigh)
            return false;
    }
    return true;
}

bool IsPositiveIntOrInf(const KrEvaledPrmValue* value)
{
    if (value == nullptr)
        return true;
    if (GetNumElements(*value) != 1)
        return false;
    // The count test above guarantees that element 0 exists.
    const double x = GetRealData(*value)[0];
    // Accepted before the host's integer tests are asked; -infinity goes on and fails at x >= 1.0
    // at the latest.
    if (x == std::numeric_limits<double>::infinity())
        return true;
    if (!gkp_IsIntVector(value) && !gkp_IsInt2dMatrix(value))
        return false;
    return !IsComplex(*value) && !std::isnan(x) && x >= 1.0;
}
