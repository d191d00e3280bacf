/*
 * Checks the signal value that pairs a shared description with a shared buffer of doubles. Copies
 * share both until one side asks for writable data or sets new data, at which point that side
 * moves to a buffer of its own. Further tests cover values without data, the elementwise
 * comparisons, and the conversion from and to host arrays, where complex data changes from
 * interleaved pairs to separate real and imaginary parts. Small helpers build one-dimensional
 * descriptions and read a value back as a plain vector.
 */
#include "core/DesData.h"

#include "core/AddressSanitizer.h"
#include "data_model_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The local dims die on return, so the description must have copied them. Tests pass the reference
// itself to share the description, or dereference it to have it copied.
PointeeRef<DesDataInfo> Shared(int width, int complexity = 0)
{
    std::vector<int> dims{width};
    return PointeeRef<DesDataInfo>(new DesDataInfo(width, 0, complexity, 0, 1, dims.data()));
}

// Sized from the byte size and not from the width, so a complex value of width n comes back as 2n
// doubles, real and imaginary parts alternating.
std::vector<double> DoublesOf(const DesData& value)
{
    std::vector<double> out(value.GetByteSize() / sizeof(double));
    value.CopyDataTo(out.data());
    return out;
}

TEST(DesData, DefaultIsTheRealScalarZero)
{
    DesData value;
    const DesDataInfo& info = *value.GetInfo();
    EXPECT_EQ(info.GetWidth(), 1);
    EXPECT_EQ(info.GetNumDims(), 1);
    EXPECT_EQ(info.GetDims()[0], 1);
    EXPECT_EQ(info.GetComplexity(), 0);
    EXPECT_EQ(value.GetByteSize(), 8u);
    EXPECT_EQ(*value.GetData(0), 0.0);
}

TEST(DesData, ComplexFillSetsImaginaryPartsToo)
{
    DesData value(*Shared(3, 1), 2.5);
    EXPECT_EQ(DoublesOf(value), std::vector<double>(6, 2.5));
}

TEST(DesData, ComplexFromPartsIsInterleaved)
{
    const double re[] = {1, 2, 3};
    const double im[] = {-1, -2, -3};
    EXPECT_EQ(DoublesOf(DesData(*Shared(3, 1), re, im)), (std::vector<double>{1, -1, 2, -2, 3, -3}));
    // With a real description the imaginary input is ignored.
    EXPECT_EQ(DoublesOf(DesData(*Shared(3, 0), re, im)), (std::vector<double>{1, 2, 3}));
}

TEST(DesData, DescriptionArgumentIsCopiedOrShared)
{
    PointeeRef<DesDataInfo> info = Shared(2);
    DesData copied(*info, 1.0);
    DesData shared(info, 1.0);
    EXPECT_NE(copied.GetInfo().Get(), info.Get());
    EXPECT_EQ(shared.GetInfo().Get(), info.Get());
    // The two holders are info and shared; copied made a description of its own and does not
    // count.
    EXPECT_EQ(info->GetCount(), 2);
}

TEST(DesData, FromVectorOfTheRightLength)
{
    EXPECT_EQ(DoublesOf(DesData(Shared(2, 1), std::vector<double>{1, 2, 3, 4})),
              (std::vector<double>{1, 2, 3, 4}));
    // The vector must hold exactly as many doubles as the description counts: 2 complex elements
    // need 4. Too short and too long are both refused, nothing is padded or cut.
    EXPECT_DATA_MODEL_ERROR(DesData(Shared(2, 1), std::vector<double>{1, 2}));
    EXPECT_DATA_MODEL_ERROR(DesData(Shared(2), std::vector<double>{1, 2, 3}));
}

TEST(DesDataCopyOnWrite, CopySharesDescriptionAndBuffer)
{
    DesData a(4.0);
    DesData b = a;
    EXPECT_EQ(a.GetData(0), b.GetData(0));
    EXPECT_EQ(a.GetInfo().Get(), b.GetInfo().Get());
    // The copy adds a holder to the description instead of duplicating it.
    EXPECT_EQ(a.GetInfo()->GetCount(), 2);
}

TEST(DesDataCopyOnWrite, WriteToCopyLeavesTheOriginal)
{
    DesData a(4.0);
    const double* before = a.GetData(0);
    {
        // The inner scope ends b's life before the last check, which shows that destroying a
        // detached copy leaves the original's buffer alone.
        DesData b = a;
        *b.GetWritableData(0) = 5.0;
        EXPECT_EQ(*b.GetData(0), 5.0);
        EXPECT_EQ(*a.GetData(0), 4.0);
        EXPECT_EQ(a.GetData(0), before);
        EXPECT_NE(b.GetData(0), before);
        // The original's buffer is its own again: writing to it copies nothing.
        EXPECT_EQ(a.GetWritableData(0), before);
    }
    EXPECT_EQ(*a.GetData(0), 4.0);
}

TEST(DesDataCopyOnWrite, UnsharedWriteIsInPlace)
{
    DesData a(*Shared(3), 1.0);
    const double* before = a.GetData(0);
    // With no other holder the pointer lies in the same buffer, 2 doubles past its start.
    EXPECT_EQ(a.GetWritableData(2), before + 2);
}

TEST(DesDataCopyOnWrite, AssignmentSharesAndReleasesTheOld)
{
    DesData a(1.0);
    DesData b(*Shared(3), 2.0);
    // Keeps the first buffer in use, so the assignment to a may drop only its own share of it;
    // alias must still read 1.0 afterwards.
    DesData alias = a;
    a = b;
    EXPECT_EQ(a.GetData(0), b.GetData(0));
    EXPECT_EQ(a.GetByteSize(), 24u);
    EXPECT_EQ(*alias.GetData(0), 1.0);
    // Self-assignment must not release the buffer before taking it again.
    a = a;
    EXPECT_EQ(*a.GetData(0), 2.0);
}

TEST(DesDataCopyOnWrite, SetDataOnSharedTakesAFreshBuffer)
{
    DesData a(*Shared(2), 1.0);
    DesData b = a;
    const double fresh[] = {7, 8};
    // SetData replaces the whole content, so a shared holder takes another buffer and a keeps its
    // ones. The second call finds b as the sole holder and writes into the same buffer.
    b.SetData(fresh);
    EXPECT_EQ(DoublesOf(a), (std::vector<double>{1, 1}));
    EXPECT_EQ(DoublesOf(b), (std::vector<double>{7, 8}));
    const double* own = b.GetData(0);
    b.SetData(fresh);
    EXPECT_EQ(b.GetData(0), own);
}

TEST(DesDataCopyOnWrite, BuffersReturnToTheirPool)
{
    // The check relies on the pool handing back the element freed last, which does not apply when
    // buffers come from the heap.
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer builds take each buffer from the heap";
    DesData warm(*Shared(5), 0.0);
    const double* address = warm.GetData(0);
    // Assigning a default value drops the last hold on the 5-double buffer, so the next value of
    // that size gets the same address.
    warm = DesData();
    DesData again(*Shared(5), 1.0);
    EXPECT_EQ(again.GetData(0), address);
}

TEST(DesDataNoData, WidthZeroHasNeitherBufferNorArray)
{
    std::vector<int> dims{2, 0};
    // The fill value 3.0 has nowhere to go at width 0. Callers have to expect null from the data
    // getters and from the conversion, while the description still works.
    DesData empty(DesDataInfo(0, 0, 0, 0, 2, dims.data()), 3.0);
    EXPECT_EQ(empty.GetByteSize(), 0u);
    EXPECT_EQ(empty.GetData(0), nullptr);
    EXPECT_EQ(empty.GetWritableData(0), nullptr);
    EXPECT_EQ(empty.ToZxArray(), nullptr);
    EXPECT_EQ(empty.GetInfo()->DescribeDims(), "an empty signal");
    EXPECT_FALSE(empty.AnyGreater(empty));
    // A positive width is not enough for a buffer: complexity -1 counts no doubles.
    DesData unknown(DesDataInfo(3, 0, -1, 0, 1, std::vector<int>{3}.data()), 1.0);
    EXPECT_EQ(unknown.GetByteSize(), 0u);
}

TEST(DesDataComparisons, ElementTestsAtTheirBoundaries)
{
    struct Case {
        double p, c;
        bool greater, less, falling, rising, fallingFromPositive, risingToPositive;
    };
    // Equal values give false everywhere. A step that reaches or leaves zero is a crossing: 1 to 0
    // falls and -1 to 0 rises. The narrower tests look at the positive side: 0 to -1 falls, but
    // not from positive, and -1 to 0 rises, but not to positive. A NaN on either side makes every
    // test false, because ordered comparisons with NaN are false.
    const Case cases[] = {
        {1, 0, true, false, true, false, true, false},
        {1, -1, true, false, true, false, true, false},
        {0, -1, true, false, true, false, false, false},
        {0, 0, false, false, false, false, false, false},
        {0, 1, false, true, false, true, false, true},
        {-1, 0, false, true, false, true, false, false},
        {-1, 1, false, true, false, true, false, true},
        {1, 2, false, true, false, false, false, false},
        {-2, -1, false, true, false, false, false, false},
        {kNaN, 1, false, false, false, false, false, false},
        {-1, kNaN, false, false, false, false, false, false},
        {kNaN, kNaN, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << " c=" << c.c);
        DesData p(c.p), v(c.c);
        EXPECT_EQ(p.AnyGreater(v), c.greater);
        EXPECT_EQ(p.AnyLess(v), c.less);
        EXPECT_EQ(p.AnyFallingCrossing(v), c.falling);
        EXPECT_EQ(p.AnyRisingCrossing(v), c.rising);
        EXPECT_EQ(p.AnyFallingFromPositive(v), c.fallingFromPositive);
        EXPECT_EQ(p.AnyRisingToPositive(v), c.risingToPositive);
    }
}

TEST(DesDataComparisons, AnyElementSuffices)
{
    const double p[] = {0, 0, 0};
    const double c[] = {0, 0, 1};
    // Only the last pair, 0 to 1, rises. The two values have separate but equal descriptions, so
    // it is content and not identity that makes them comparable.
    EXPECT_TRUE(DesData(*Shared(3), p).AnyRisingCrossing(DesData(*Shared(3), c)));
    EXPECT_FALSE(DesData(*Shared(3), p).AnyRisingCrossing(DesData(*Shared(3), p)));
}

TEST(DesDataComparisons, ComplexValuesCompareImaginaryParts)
{
    const double re[] = {1}, p[] = {0}, c[] = {1};
    // The real parts are both 1, so the result can come only from the imaginary pair 0 and 1.
    EXPECT_TRUE(DesData(*Shared(1, 1), re, p).AnyLess(DesData(*Shared(1, 1), re, c)));
}

TEST(DesDataComparisons, DifferentDescriptionsAreNeverCompared)
{
    DesData wide(*Shared(2), 5.0);
    // 5.0 is greater than 0.0, so false here comes from the descriptions alone: another width,
    // then another complexity. The equal description below gives true for the same numbers.
    EXPECT_FALSE(wide.AnyGreater(DesData(*Shared(3), 0.0)));
    EXPECT_FALSE(wide.AnyGreater(DesData(*Shared(2, 1), 0.0)));
    EXPECT_TRUE(wide.AnyGreater(DesData(*Shared(2), 0.0)));
    EXPECT_TRUE(wide.AnyPair(DesData(*Shared(2), 5.0), [](double a, double b) { return a == b; }));
}

TEST(DesDataFromHost, RealMatrixKeepsItsDims)
{
    ZxArrayPtr array = CountingArray({2, 3});
    DesData value(array.get());
    const DesDataInfo& info = *value.GetInfo();
    EXPECT_EQ(info.GetWidth(), 6);
    EXPECT_EQ(info.GetNumDims(), 2);
    EXPECT_EQ(info.GetDims()[0], 2);
    EXPECT_EQ(info.GetDims()[1], 3);
    EXPECT_EQ(info.GetComplexity(), 0);
    EXPECT_EQ(DoublesOf(value), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(DesDataFromHost, ComplexArrayGivesItsRealPart)
{
    ZxArrayPtr array(zxCreateDoubleMatrix_730(1, 2, zxCOMPLEX));
    zxGetPr(array.get())[1] = 3;
    // The imaginary 4 is dropped on the way in, and the description says real.
    zxGetPi(array.get())[1] = 4;
    DesData value(array.get());
    EXPECT_EQ(value.GetInfo()->GetComplexity(), 0);
    EXPECT_EQ(DoublesOf(value), (std::vector<double>{0, 3}));
}

TEST(DesDataFromHost, EmptyArrayHasNoData)
{
    ZxArrayPtr array(zxCreateDoubleMatrix_730(0, 0, zxREAL));
    DesData value(array.get());
    EXPECT_EQ(value.GetInfo()->GetWidth(), 0);
    EXPECT_EQ(value.GetByteSize(), 0u);
}

TEST(DesDataFromHost, ArraysNotOfClassDoubleAreRefused)
{
    const zxSize dims[] = {1, 3};
    // The shape is the same each time, so nothing but the class can cause the refusal.
    for (zxClassID id : {zxSINGLE_CLASS, zxINT8_CLASS, zxUINT16_CLASS, zxINT32_CLASS, zxUINT64_CLASS,
                         zxLOGICAL_CLASS, zxCHAR_CLASS}) {
        ZxArrayPtr array(zxCreateNumericArray_730(2, dims, id, zxREAL));
        EXPECT_DATA_MODEL_ERROR(DesData{array.get()});
    }
    ZxArrayPtr cell(zxCreateCellMatrix_730(1, 1));
    EXPECT_DATA_MODEL_ERROR(DesData{cell.get()});
    EXPECT_DATA_MODEL_ERROR(DesData{static_cast<const zxArray*>(nullptr)});
}

TEST(DesDataFromHost, DimsBeyondTheIntRangeAreRefused)
{
    // One dim is 2^31, just above INT_MAX, while the other is 0, so the array has no elements and
    // needs no data memory. The assertion that follows makes sure the refusal is not that of a
    // null array.
    ZxArrayPtr array(zxCreateDoubleMatrix_730(0, zxSize(1) << 31, zxREAL));
    ASSERT_TRUE(array);
    EXPECT_DATA_MODEL_ERROR(DesData{array.get()});
}

TEST(DesDataToHost, RealScalarBecomesADoubleScalar)
{
    // The caller owns the returned array. It must not depend on the value, a temporary that is
    // gone after this statement.
    ZxArrayPtr array(DesData(2.5).ToZxArray());
    ASSERT_TRUE(array);
    EXPECT_FALSE(zxIsComplex(array.get()));
    EXPECT_EQ(zxGetNumberOfElements(array.get()), 1u);
    EXPECT_EQ(zxGetScalar(array.get()), 2.5);
}

TEST(DesDataToHost, ComplexScalarSplitsItsParts)
{
    const double re[] = {1.5}, im[] = {-2};
    ZxArrayPtr array(DesData(*Shared(1, 1), re, im).ToZxArray());
    ASSERT_TRUE(zxIsComplex(array.get()));
    EXPECT_EQ(zxGetM(array.get()), 1u);
    EXPECT_EQ(zxGetN(array.get()), 1u);
    EXPECT_EQ(zxGetPr(array.get())[0], 1.5);
    EXPECT_EQ(zxGetPi(array.get())[0], -2);
}

TEST(DesDataToHost, MatrixRoundTripsWithItsDims)
{
    ZxArrayPtr source = CountingArray({2, 3});
    ZxArrayPtr back(DesData(source.get()).ToZxArray());
    ASSERT_EQ(zxGetNumberOfDimensions(back.get()), 2u);
    EXPECT_EQ(zxGetM(back.get()), 2u);
    EXPECT_EQ(zxGetN(back.get()), 3u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(zxGetPr(back.get())[i], i + 1);
}

TEST(DesDataToHost, ComplexVectorSplitsEveryElement)
{
    const double re[] = {1, 2, 3}, im[] = {4, 5, 6};
    ZxArrayPtr array(DesData(*Shared(3, 1), re, im).ToZxArray());
    // Fatal on failure, since the loop below indexes three elements of both parts.
    ASSERT_EQ(zxGetNumberOfElements(array.get()), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(zxGetPr(array.get())[k], re[k]);
        EXPECT_EQ(zxGetPi(array.get())[k], im[k]);
    }
}

TEST(DesDataToHost, DimsThatDoNotMatchTheWidthAreRefused)
{
    // The dims multiply to 4 but the width is 6. The description itself is accepted; the mismatch
    // is refused only when an array has to be made from it.
    std::vector<int> dims{2, 2};
    DesData odd(DesDataInfo(6, 0, 0, 0, 2, dims.data()), 1.0);
    EXPECT_DATA_MODEL_ERROR(odd.ToZxArray());
}

TEST(ConvertZxCellToDesDataVector, MissingAndEmptyElementsBecomeNaN)
{
    ZxArrayPtr cell(zxCreateCellMatrix_730(1, 4));
    // The cell takes ownership of its elements, hence the release. Index 3 is never set and stays
    // null, the missing element of this test.
    zxSetCell(cell.get(), 0, CountingArray({1, 2}).release());
    zxSetCell(cell.get(), 1, zxCreateDoubleMatrix_730(0, 0, zxREAL));
    zxSetCell(cell.get(), 2, zxCreateDoubleScalar(5));
    // Starts longer than the cell to show that the result is resized to 4 and not just filled.
    std::vector<DesData> values(7);
    ConvertZxCellToDesDataVector(cell.get(), values);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].GetInfo()->GetWidth(), 2);
    EXPECT_TRUE(std::isnan(*values[1].GetData(0)));
    EXPECT_EQ(*values[2].GetData(0), 5.0);
    // A missing element is treated like the empty one at index 1: both become a NaN scalar, so
    // positions still match the cell.
    EXPECT_TRUE(std::isnan(*values[3].GetData(0)));
}

TEST(ConvertZxCellToDesDataVector, NonCellIsRefused)
{
    ZxArrayPtr scalar(zxCreateDoubleScalar(1));
    std::vector<DesData> values(2);
    EXPECT_DATA_MODEL_ERROR(ConvertZxCellToDesDataVector(scalar.get(), values));
    // The old contents are gone even though the call failed, so a caller cannot go on with stale
    // values.
    EXPECT_TRUE(values.empty());
}

}  // namespace
