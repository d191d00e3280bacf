/*
 * Checks the description of a signal value: width, dims, data type, complexity and frameness, and
 * the number of doubles and bytes that follow from them. A helper turns a dims list into
 * constructor arguments, and tables of paired descriptions feed the comparison tests. Widths are
 * tried in three ranges: positive, 0 for an empty signal and -1 for an unknown one. At width 0 the
 * dims array is dropped while the number of dims stays, and several tests rest on that difference.
 */
#include "core/DesDataInfo.h"

#include "core/PointeeRef.h"
#include "data_model_error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// The order of arguments differs from the constructor's: type comes last here and second there.
// The number of dims is the length of the list, so {} gives 0 dims. The list dies when the helper
// returns, so the description has to keep its own copy.
DesDataInfo Info(int width, std::vector<int> dims, int complexity = 0, int frameness = 0, int type = 0)
{
    return DesDataInfo(width, type, complexity, frameness, static_cast<int>(dims.size()), dims.data());
}

TEST(DesDataInfo, WidthConstructorGivesRealSampleBasedVector)
{
    DesDataInfo info(4);
    EXPECT_EQ(info.GetNumDims(), 1);
    ASSERT_NE(info.GetDims(), nullptr);
    EXPECT_EQ(info.GetDims()[0], 4);
    EXPECT_EQ(info.GetComplexity(), 0);
    EXPECT_EQ(info.GetFrameness(), 0);
    // 4 real elements of 8 bytes each.
    EXPECT_EQ(info.GetByteSize(), 32u);
    DesDataInfo none(0);
    EXPECT_EQ(none.GetNumDims(), 0);
    EXPECT_EQ(none.GetDims(), nullptr);
}

TEST(DesDataInfo, NumberOfDoubles)
{
    // Complexity 1 stores two doubles per element, 3 * 2 = 6. Complexity -1 and widths of 0 or
    // less count no doubles, so the result is never negative.
    EXPECT_EQ(Info(3, {3}, 1).GetNumDoubles(), 6);
    EXPECT_EQ(Info(3, {3}, 0).GetNumDoubles(), 3);
    EXPECT_EQ(Info(3, {3}, -1).GetNumDoubles(), 0);
    EXPECT_EQ(Info(0, {2, 0}).GetNumDoubles(), 0);
    EXPECT_EQ(Info(-1, {}).GetNumDoubles(), 0);
}

// A value's doubles are counted and indexed in int: a description of more is refused when it
// is built or changed, and changes nothing then.
TEST(DesDataInfo, DescriptionOfMoreDoublesThanAnIntCountsIsRefused)
{
    // 2^30 elements fit an int as real doubles, but as complex ones they need 2^31, one more than
    // INT_MAX.
    constexpr int kHalf = 1 << 30;
    EXPECT_DIAGNOSTIC(Info(kHalf, {kHalf}, 1), "Halvex:ValueTooLarge");
    EXPECT_DIAGNOSTIC(Info(INT_MAX, {INT_MAX}, 1), "Halvex:ValueTooLarge");
    // Valid while it is real. Both changes below would double the count to 2^31, and the
    // complexity read afterwards shows that neither was partly applied.
    DesDataInfo real = Info(kHalf, {kHalf}, 0);
    EXPECT_DIAGNOSTIC(real.SetComplexity(1), "Halvex:ValueTooLarge");
    EXPECT_DIAGNOSTIC(real.SetAll(kHalf, 0, 1, 0, 1, &kHalf), "Halvex:ValueTooLarge");
    EXPECT_EQ(real.GetComplexity(), 0);
    // The reverse case: the complexity is already 1 and the new width is what takes the count past
    // the limit.
    DesDataInfo complex = Info(1, {1}, 1);
    EXPECT_DIAGNOSTIC(complex.SetDims(kHalf, 1, &kHalf), "Halvex:ValueTooLarge");
    EXPECT_EQ(complex.GetWidth(), 1);

    // The largest ones: sizes in 64 bits.
    EXPECT_EQ(real.GetByteSize(), std::size_t{1} << 33);
    // The widest complex description: 2 * (2^30 - 1) = 2^31 - 2, which is INT_MAX - 1 doubles.
    DesDataInfo widest = Info(kHalf - 1, {kHalf - 1}, 1);
    EXPECT_EQ(widest.GetNumDoubles(), INT_MAX - 1);
    EXPECT_EQ(widest.GetByteSize(), (std::size_t{INT_MAX} - 1) * 8);
    EXPECT_EQ(Info(INT_MAX, {INT_MAX}, 0).GetByteSize(), std::size_t{INT_MAX} * 8);
}

TEST(DesDataInfo, NoDataKeepsNumberOfDimsButNoDims)
{
    DesDataInfo info = Info(0, {2, 0});
    EXPECT_EQ(info.GetNumDims(), 2);
    EXPECT_EQ(info.GetDims(), nullptr);
    DesDataInfo copy(info);
    EXPECT_EQ(copy.GetDims(), nullptr);
    EXPECT_TRUE(copy.IsEqual(info));
}

TEST(DesDataInfo, PositiveWidthWithoutDimsIsRefused)
{
    // With a positive width, a null dims pointer is refused whatever the number of dims says, 1 or
    // -1.
    EXPECT_DATA_MODEL_ERROR(DesDataInfo(2, 0, 0, 0, 1, nullptr));
    EXPECT_DATA_MODEL_ERROR(DesDataInfo(2, 0, 0, 0, -1, nullptr));
}

TEST(DesDataInfo, CopyAndAssignmentOwnTheirDims)
{
    DesDataInfo a = Info(6, {2, 3});
    DesDataInfo b(1);
    b = a;
    // The source is changed after the assignment, so a shared array would show up in b. The
    // temporary vector lives only to the end of this statement, which is why SetDims must copy
    // from it too.
    a.SetDims(2, 1, std::vector<int>{2}.data());
    EXPECT_EQ(b.GetWidth(), 6);
    EXPECT_EQ(b.GetDims()[1], 3);
    EXPECT_NE(b.GetDims(), a.GetDims());
}

TEST(DesDataInfo, AssignmentLeavesTheHoldersCount)
{
    PointeeRef<DesDataInfo> held(new DesDataInfo(1));
    PointeeRef<DesDataInfo> other(new DesDataInfo(2));
    // A second holder raises the count of the assigned description to 2. If assignment copied the
    // count along with the width, held would report 2 instead of 1 and its description would
    // outlive its last holder.
    PointeeRef<DesDataInfo> second(other);
    *held = *other;
    EXPECT_EQ(held->GetCount(), 1);
    EXPECT_EQ(held->GetWidth(), 2);
}

TEST(DesDataInfo, ClearDimsKeepsNumberOfDims)
{
    DesDataInfo info = Info(6, {2, 3});
    // Only the array goes: width 6 and the number of dims stay. The text therefore falls back to a
    // plain vector of 6 elements, and the description no longer equals one that still has its
    // dims.
    info.ClearDims();
    EXPECT_EQ(info.GetNumDims(), 2);
    EXPECT_EQ(info.GetDims(), nullptr);
    EXPECT_EQ(info.DescribeDims(), "an one dimensional vector with 6 elements");
    EXPECT_FALSE(info.IsEqual(Info(6, {2, 3})));
}

TEST(DesDataInfo, DimsRecordRoundTrip)
{
    DesDataInfo info = Info(6, {2, 3}, 1);
    DimsInfo_T record{};
    info.GetDimsInfo(record);
    EXPECT_EQ(record.width, 6);
    EXPECT_EQ(record.numDims, 2);
    EXPECT_EQ(record.nextSigDims, nullptr);
    EXPECT_TRUE(info.HasDims(record));
    DesDataInfo other(1);
    other.SetDims(record);
    EXPECT_TRUE(other.IsDimsEqual(info));
    // The record's array belongs to the caller and is released with free. That has to come after
    // SetDims has read it and before the record is filled again below, which overwrites the
    // pointer with null.
    std::free(record.dims);

    DesDataInfo empty = Info(0, {2, 0});
    empty.GetDimsInfo(record);
    EXPECT_EQ(record.dims, nullptr);
    EXPECT_EQ(record.numDims, 2);
}

// Two descriptions and whether a test holds for them.
struct PairCase {
    const char* name;
    DesDataInfo a, b;
    bool holds;
};

// Dims are compared only for known, nonzero widths. At width -1 a description with dims {5} equals
// one without dims, and at width 0 {2, 0} equals {3, 0} because just the number of dims is left to
// compare.
TEST(DesDataInfo, IsEqual)
{
    const PairCase cases[] = {
        {"same shape", Info(6, {2, 3}), Info(6, {2, 3}), true},
        {"data type is not compared", Info(2, {2}, 0, 0, 0), Info(2, {2}, 0, 0, 3), true},
        {"unknown widths skip dims", DesDataInfo(-1, 0, 0, 0, 1, std::vector<int>{5}.data()), Info(-1, {}), true},
        {"unknown widths still compare complexity", Info(-1, {}, 0), Info(-1, {}, 1), false},
        {"widths differ", Info(2, {2}), Info(3, {3}), false},
        {"dims differ", Info(6, {2, 3}), Info(6, {3, 2}), false},
        {"number of dims differs", Info(6, {6}), Info(6, {6, 1}), false},
        {"complexity differs", Info(1, {1}, 0), Info(1, {1}, 1), false},
        {"frameness differs", Info(1, {1}, 0, 0), Info(1, {1}, 0, 1), false},
        {"width 0 with equal number of dims", Info(0, {2, 0}), Info(0, {3, 0}), true},
        {"width 0 with other number of dims", Info(0, {2, 0}), Info(0, {}), false},
    };
    for (const auto& c : cases) {
        // Run both ways round, since equality must not depend on which side is asked.
        EXPECT_EQ(c.a.IsEqual(c.b), c.holds) << c.name;
        EXPECT_EQ(c.b.IsEqual(c.a), c.holds) << c.name;
    }
}

// Looser than equality: dims of 1 do not count when at most one side is a real matrix in disguise
// of a vector, so {3} fits {1, 3} and {3, 1}. Equal widths alone are not enough: {6} does not fit
// {2, 3}, nor {3, 2} fit {2, 3}.
TEST(DesDataInfo, IsDimsCompatible)
{
    const PairCase cases[] = {
        {"equal dims", Info(6, {2, 3}), Info(6, {2, 3}), true},
        {"scalars", Info(1, {1}), Info(1, {1, 1}), true},
        {"vector against row", Info(3, {3}), Info(3, {1, 3}), true},
        {"column against vector", Info(3, {3, 1}), Info(3, {3}), true},
        {"vector against matrix", Info(6, {6}), Info(6, {2, 3}), false},
        {"widths differ", Info(3, {3}), Info(4, {1, 4}), false},
        {"unknown widths", Info(-1, {}), Info(-1, {}), true},
        {"two matrices", Info(6, {3, 2}), Info(6, {2, 3}), false},
        {"width 0 against vector", Info(0, {1}), Info(2, {2}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsDimsCompatible(c.b), c.holds) << c.name;
}

TEST(DesDataInfo, IsVector)
{
    // A vector needs exactly one dim above 1, so a scalar {1} and an empty {1, 0} both fail.
    EXPECT_TRUE(Info(3, {1, 3}).IsVector());
    EXPECT_TRUE(Info(3, {3}).IsVector());
    EXPECT_FALSE(Info(6, {2, 3}).IsVector());
    EXPECT_FALSE(Info(1, {1}).IsVector());
    EXPECT_FALSE(Info(0, {1, 0}).IsVector());
}

TEST(DesDataInfo, DescribeDims)
{
    struct Case {
        DesDataInfo info;
        const char* text;
    };
    const Case cases[] = {
        {Info(1, {1}), "a scalar"},
        {Info(4, {4}), "an one dimensional vector with 4 elements"},
        {Info(6, {2, 3}), "a [2x3] matrix"},
        {Info(24, {2, 3, 4}), "a [2x3x4] matrix"},
        {Info(0, {2, 0}), "an empty signal"},
        {Info(-1, {}), "a signal of unknown dimensions"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info.DescribeDims(), c.text);
}

// Only the value 1 reads as complex or frame-based here; -1 is described like the default, real
// and sample-based.
TEST(DesDataInfo, DescribeComplexityAndFrameness)
{
    EXPECT_EQ(Info(1, {1}, 1).DescribeComplexity(), "a signal of numeric type complex");
    EXPECT_EQ(Info(1, {1}, -1).DescribeComplexity(), "a signal of numeric type real");
    EXPECT_EQ(Info(1, {1}, 0, 1).DescribeFrameness(), "a frame-based signal");
    EXPECT_EQ(Info(1, {1}, 0, -1).DescribeFrameness(), "a sample-based signal");
}

}  // namespace
