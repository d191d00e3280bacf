// Per-run numbers count 1, 2, ... and start again at 1 after the largest value of their type
// instead of overflowing, so a number is never 0 (unassigned) or negative.
#pragma once

#include <limits>

template <class Int>
constexpr Int NextRunningNumber(Int number)
{
    return number == std::numeric_limits<Int>::max() ? Int{1} : static_cast<Int>(number + 1);
}
