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
// At most the largest 32-bit integer, to which seeds are converted.
bool FitsInt32OrAbsent(const KrEvaledPrmValue* value);
// The first element; only for a value that passed one of the tests above.
double ScalarOf(const KrEvaledPrmValue& value);
