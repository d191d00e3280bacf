/*
 * Raises the shared error and tests ranges before narrowing to int, because casting an
 * out-of-range double is undefined behaviour.
 */
#include "core/DataModelError.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <climits>
#include <cmath>

void ThrowDataModelError()
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateMemoryAllocationDiagnostic(), nullptr);
}

int CheckedDoubleToInt(double value)
{
    // Truncation toward zero keeps (INT_MIN - 1, INT_MAX + 1) representable.
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0))
        ThrowDataModelError();
    // 2147483647.9 gets here and becomes 2147483647; NaN fails both comparisons, so the negated
    // test has already raised.
    return static_cast<int>(value);
}

int CheckedSizeToInt(unsigned long long value)
{
    if (value > static_cast<unsigned long long>(INT_MAX))
        ThrowDataModelError();
    return static_cast<int>(value);
}
