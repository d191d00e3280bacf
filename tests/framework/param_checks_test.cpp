/*
 * Pins down the predicates for evaluated block parameters and the accessors that read their
 * elements. The predicates take a pointer, and null stands for an absent parameter: the validity
 * checks accept it, while the search for an infinite element finds nothing. Scalars, rows,
 * matrices and a complex value are used so that shape, complexity and element values are tested
 * apart from each other.
 */
#include "framework/ParamChecks.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

KrEvaledPrmValue Row(std::vector<double> xs) { return KrEvaledPrmValue({1, xs.size()}, xs.data(), nullptr); }

KrEvaledPrmValue ComplexOne()
{
    // The imaginary part is zero, yet the value counts as complex because an imaginary array is
    // given.
    const double re = 1.0, im = 0.0;
    return KrEvaledPrmValue({1, 1}, &re, &im);
}

TEST(ParamChecks, PositiveIntOrInf)
{
    for (double ok : {1.0, 25.0, kInf}) {
        KrEvaledPrmValue v(ok);
        EXPECT_TRUE(IsPositiveIntOrInf(&v)) << ok;
    }
    for (double bad : {0.0, 2.5, -kInf, kNaN, -3.0}) {
        KrEvaledPrmValue v(bad);
        EXPECT_FALSE(IsPositiveIntOrInf(&v)) << bad;
    }
    KrEvaledPrmValue pair = Row({1, 2}), complex = ComplexOne();
    EXPECT_FALSE(IsPositiveIntOrInf(&pair));
    EXPECT_FALSE(IsPositiveIntOrInf(&complex));
    EXPECT_TRUE(IsPositiveIntOrInf(nullptr));
}

TEST(ParamChecks, RealInRange)
{
    struct Case {
        double x;
        bool expected;
    };
    for (Case c : {Case{0.5, true}, {kInf, true}, {0.0, false}, {kNaN, false}, {-1.0, false}}) {
        KrEvaledPrmValue v(c.x);
        // The range is open at 0 and closed at infinity, so 0 fails and infinity passes.
        EXPECT_EQ(IsRealInRange(&v, 0.0, kInf, false, true), c.expected) << c.x;
    }
    KrEvaledPrmValue upTo = Row({0, 1}), empty = Row({}), complex = ComplexOne();
    EXPECT_TRUE(IsRealInRange(&upTo, 0.0, 1.0, true, true));
    // One bad element is enough: 1 lies on the upper bound, now excluded, so the whole row fails.
    // An empty value has no element that could fail and passes.
    EXPECT_FALSE(IsRealInRange(&upTo, 0.0, 1.0, true, false));
    EXPECT_TRUE(IsRealInRange(&empty, 0.0, 1.0, false, false));
    EXPECT_FALSE(IsRealInRange(&complex, 0.0, 2.0, true, true));
    EXPECT_TRUE(IsRealInRange(nullptr, 0.0, 1.0, false, false));
}

TEST(ParamChecks, ScalarsIntegersAndInfinities)
{
    KrEvaledPrmValue one(3.0), row = Row({1, 2, 3}), fraction = Row({1, 2.5}), minusInf(-kInf);
    const double m[] = {1, 2, 3, 4, 5, 6};
    KrEvaledPrmValue matrix({2, 3}, m, nullptr), cube({1, 2, 3}, m, nullptr);
    EXPECT_TRUE(IsScalarOrAbsent(&one));
    EXPECT_FALSE(IsScalarOrAbsent(&row));
    EXPECT_TRUE(IsScalarOrAbsent(nullptr));
    EXPECT_TRUE(IsIntegerArrayOrAbsent(&row));
    EXPECT_TRUE(IsIntegerArrayOrAbsent(&matrix));
    // The cube holds the same integers as the matrix; it is refused for its third dimension.
    EXPECT_FALSE(IsIntegerArrayOrAbsent(&cube));
    EXPECT_FALSE(IsIntegerArrayOrAbsent(&fraction));
    EXPECT_FALSE(IsIntegerArrayOrAbsent(&minusInf));
    EXPECT_TRUE(HasInfiniteElement(&minusInf));
    EXPECT_FALSE(HasInfiniteElement(&row));
    EXPECT_FALSE(HasInfiniteElement(nullptr));
}

TEST(ParamChecks, ValuesReadTheSameFromEitherStorage)
{
    zxArray* array = zxCreateDoubleMatrix_730(1, 3, zxREAL);
    for (int i = 0; i < 3; ++i)
        zxGetPr(array)[i] = i + 1;
    // The value must not depend on the array, which is destroyed before the elements are read.
    KrEvaledPrmValue fromArray = KrEvaledPrmValue::FromArray(array);
    zxDestroyArray(array);
    KrEvaledPrmValue scalar(7.0);
    EXPECT_EQ(GetNumElements(fromArray), 3u);
    EXPECT_EQ(GetRealData(fromArray)[2], 3.0);
    EXPECT_EQ(GetRealData(scalar)[0], 7.0);
    EXPECT_FALSE(IsComplex(scalar));
    EXPECT_TRUE(IsComplex(ComplexOne()));
}

}  // namespace
