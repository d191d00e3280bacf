// The value tests the blocks' parameter checks share. A value the host does not supply (null)
// passes every test, as the blocks check only what the host supplies. Every test asks for
// exactly one element, so an empty value fails.
#pragma once

#include <cstddef>
#include <vector>

class KrEvaledPrmValue;

// Evaluated value i of a check's list; null when the host supplied none.
inline const KrEvaledPrmValue* Supplied(const std::vector<const KrEvaledPrmValue*>& params,
                                        std::size_t i)
{
    return i < params.size() ? params[i] : nullptr;
}

// Accepted by the host's real tests: finite, or infinite but not NaN.
bool IsScalarRealOrAbsent(const KrEvaledPrmValue* value);
// A real number, not NaN, greater than 0 (Period) or at least 0 (service times); infinity
// passes.
bool IsPositiveTimeOrAbsent(const KrEvaledPrmValue* value);
bool IsNonNegativeTimeOrAbsent(const KrEvaledPrmValue* value);
// A real integer: priorities from 1 and within the 32 bits they are converted to, seeds from
// 0 and finite.
bool IsEventPriorityOrAbsent(const KrEvaledPrmValue* value);
bool IsSeedOrAbsent(const KrEvaledPrmValue* value);
// Within the 32-bit integers that seeds and counts are converted to.
bool FitsInt32OrAbsent(const KrEvaledPrmValue* value);
// One real integer; IsInt32OrAbsent also within 32 bits (counts such as numbers of points).
bool IsScalarIntegerOrAbsent(const KrEvaledPrmValue* value);
bool IsInt32OrAbsent(const KrEvaledPrmValue* value);
// Real vectors and scalars whose elements are numbers or infinite; an empty value fails, as
// nothing could be read from it.
bool IsRealVectorOrAbsent(const KrEvaledPrmValue* value);
// Real double data in a vector or matrix whose elements may also be NaN; an empty value
// fails. Any count of elements.
bool IsRealOrNaNOrAbsent(const KrEvaledPrmValue* value);
// Has double data: at least one element of class double.
bool HasDoubleData(const KrEvaledPrmValue& value);
// The first element; only for a value that passed one of the tests above.
double ScalarOf(const KrEvaledPrmValue& value);
