/*
 * Tests evaluated parameter values for the blocks' checks. The scalar tests build on two helpers
 * that establish a single element before its value is read, and null passes wherever a pointer is
 * taken. The order of the conditions matters, as ScalarOf reads element 0 without looking at the
 * count.
 */
#include "blocks/BlockParamChecks.h"

#include "framework/ParamChecks.h"

#include <cmath>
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
    // With low at 1, the value 1 passes while 0 and 1.5 fail.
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
    // The integer test comes first because the range test reads the element without checking that
    // there is one.
    return value == nullptr || (IsIntegerScalar(*value, 1.0) && FitsInt32OrAbsent(value));
}

bool IsSeedOrAbsent(const KrEvaledPrmValue* value)
{
    // There is no upper limit here: 3000000000 passes, and only FitsInt32OrAbsent refuses it.
    return value == nullptr || IsIntegerScalar(*value, 0.0);
}

bool FitsInt32OrAbsent(const KrEvaledPrmValue* value)
{
    // Both bounds are inclusive, -2147483648 and 2147483647; NaN fails both comparisons.
    return value == nullptr || (ScalarOf(*value) >= std::numeric_limits<std::int32_t>::min() &&
                                ScalarOf(*value) <= std::numeric_limits<std::int32_t>::max());
}

bool IsScalarIntegerOrAbsent(const KrEvaledPrmValue* value)
{
    // A bound of minus infinity switches the lower limit off, so negative integers pass.
    return value == nullptr || IsIntegerScalar(*value, -std::numeric_limits<double>::infinity());
}

bool IsInt32OrAbsent(const KrEvaledPrmValue* value)
{
    return IsScalarIntegerOrAbsent(value) && FitsInt32OrAbsent(value);
}

bool IsRealVectorOrAbsent(const KrEvaledPrmValue* value)
{
    return value == nullptr ||
           (GetNumElements(*value) > 0 &&
            (gkp_IsRealOrInf2dMatrix(value) || gkp_IsRealVector(value)) &&
            KrPrmDataAttribs::IsPrmVector(value));
}

bool HasDoubleData(const KrEvaledPrmValue& value)
{
    return value.isDouble() && GetNumElements(value) > 0;
}

bool IsRealOrNaNOrAbsent(const KrEvaledPrmValue* value)
{
    if (value == nullptr)
        return true;
    if (!HasDoubleData(*value) || IsComplex(*value))
        return false;
    if (gkp_IsRealOrInf2dMatrix(value) || gkp_IsRealVector(value))
        return true;
    const double* data = GetRealData(*value);
    // Data the host's real tests turned down is accepted if it contains a NaN: for [1 NaN 3] the
    // loop stops at the second element.
    for (std::size_t i = 0; i < GetNumElements(*value); ++i)
        if (std::isnan(data[i]))
            return true;
    return false;
}
