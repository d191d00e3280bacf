#include "blocks/BlockParamChecks.h"

#include "framework/ParamChecks.h"

#include <cstdint>
#include <limits>

namespace {
bool IsOneElement(const KrEvaledPrmValue& value) { return GetNumElements(value) == 1; }

bool IsRealScalar(const KrEvaledPrmValue& value)
{
    return IsOneElement(value) && (gkp_IsRealOrInf2dMatrix(&value) || gkp_IsRealVector(&value));
}

// One real integer element (the integer tests refuse NaN and infinity) of at least low.
bool IsIntegerScalar(const KrEvaledPrmValue& value, double low)
{
    return IsOneElement(value) && !IsComplex(value) && IsIntegerArrayOrAbsent(&value) &&
           ScalarOf(value) >= low;
}
}  // namespace

double ScalarOf(const KrEvaledPrmValue& value) { return GetRealData(value)[0]; }

bool IsScalarRealOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || IsRealScalar(*value);
}

bool IsPositiveTimeOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || (IsRealScalar(*value) && ScalarOf(*value) > 0.0);
}

bool IsNonNegativeTimeOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || (IsRealScalar(*value) && ScalarOf(*value) >= 0.0);
}

bool IsEventPriorityOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || (IsIntegerScalar(*value, 1.0) && FitsInt32OrAbsent(value));
}

bool IsSeedOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || IsIntegerScalar(*value, 0.0);
}

bool FitsInt32OrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr || ScalarOf(*value) <= std::numeric_limits<std::int32_t>::max();
}
