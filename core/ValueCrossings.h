// Tests of the value before an update against the value after it, shared by the element
// comparisons of DesData and the signal triggers. Plain floating-point comparisons: each is
// false when either double is NaN, and 0 and -0 are equal.
#pragma once

inline bool IsGreater(double previous, double current) { return previous > current; }
inline bool IsLess(double previous, double current) { return previous < current; }
inline bool IsFallingCrossing(double previous, double current)
{
    return (previous > 0 && current <= 0) || (previous == 0 && current < 0);
}
inline bool IsRisingCrossing(double previous, double current)
{
    return (previous < 0 && current >= 0) || (previous == 0 && current > 0);
}
inline bool IsFallingFromPositive(double previous, double current)
{
    return previous > 0 && current <= 0;
}
inline bool IsRisingToPositive(double previous, double current)
{
    return previous <= 0 && current > 0;
}
