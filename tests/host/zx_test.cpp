/*
 * Pins down the behaviour of the zx array functions: shapes and element types, text conversion,
 * cells and structs, deep copies, and what null or impossible requests give. Most tests create an
 * array, hold it in the owning Array pointer and query it through get(). Ownership is the thread
 * to follow: arrays put into a cell or struct belong to that container, and text from
 * zxArrayToString is freed separately with zxFree.
 */
#include <korrin/env/zx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Lets unique_ptr release arrays through the library's own function, also when an ASSERT leaves
// the test early.
struct ArrayDeleter {
    void operator()(zxArray* a) const { zxDestroyArray(a); }
};
using Array = std::unique_ptr<zxArray, ArrayDeleter>;

TEST(ZxNumeric, DoubleScalarIsOneByOneRealDouble)
{
    Array a(zxCreateDoubleScalar(2.5));
    ASSERT_TRUE(a);
    EXPECT_TRUE(zxIsDouble(a.get()));
    EXPECT_FALSE(zxIsComplex(a.get()));
    EXPECT_EQ(zxGetNumberOfDimensions(a.get()), 2u);
    EXPECT_EQ(zxGetM(a.get()), 1u);
    EXPECT_EQ(zxGetN(a.get()), 1u);
    EXPECT_EQ(zxGetScalar(a.get()), 2.5);
    EXPECT_FALSE(zxIsEmpty(a.get()));
}

TEST(ZxNumeric, ComplexMatrixHasZeroedSplitParts)
{
    Array a(zxCreateDoubleMatrix_730(2, 3, zxCOMPLEX));
    ASSERT_TRUE(a);
    EXPECT_TRUE(zxIsComplex(a.get()));
    EXPECT_EQ(zxGetNumberOfElements(a.get()), 6u);
    ASSERT_NE(zxGetPi(a.get()), nullptr);
    // Split storage: the real and imaginary parts are two separate buffers and not interleaved
    // pairs.
    EXPECT_NE(zxGetPi(a.get()), zxGetPr(a.get()));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(zxGetPr(a.get())[i] + zxGetPi(a.get())[i], 0.0);
}

TEST(ZxNumeric, RealArrayHasNoImaginaryPart)
{
    Array a(zxCreateDoubleMatrix_730(1, 2, zxREAL));
    EXPECT_EQ(zxGetPi(a.get()), nullptr);
}

TEST(ZxNumeric, DimsAreNormalisedToAtLeastTwoWithoutTrailingOnes)
{
    struct Case {
        std::vector<zxSize> dims;
        std::vector<zxSize> expected;
    };
    // No dimensions give 0 by 0, and a single 4 becomes a 4 by 1 column. Ones are dropped from the
    // end alone, so the middle 1 of {2, 1, 4} stays.
    const Case cases[] = {
        {{}, {0, 0}},
        {{4}, {4, 1}},
        {{2, 3}, {2, 3}},
        {{2, 3, 1, 1}, {2, 3}},
        {{2, 1, 4}, {2, 1, 4}},
    };
    for (const auto& c : cases) {
        Array a(zxCreateNumericArray_730(c.dims.size(), c.dims.data(), zxDOUBLE_CLASS, zxREAL));
        ASSERT_TRUE(a);
        std::vector<zxSize> got(zxGetDimensions(a.get()), zxGetDimensions(a.get()) + zxGetNumberOfDimensions(a.get()));
        EXPECT_EQ(got, c.expected);
        // Beyond two dimensions zxGetN is the product of those after the first: {2, 1, 4} gives 1
        // * 4 = 4.
        EXPECT_EQ(zxGetN(a.get()), c.expected.size() > 2 ? c.expected[1] * c.expected[2] : c.expected[1]);
    }
}

TEST(ZxNumeric, EveryNumericClassHasItsElementSize)
{
    struct Case {
        zxClassID id;
        zxSize size;
    };
    const Case cases[] = {
        {zxDOUBLE_CLASS, 8}, {zxSINGLE_CLASS, 4}, {zxINT8_CLASS, 1},  {zxUINT8_CLASS, 1},
        {zxINT16_CLASS, 2},  {zxUINT16_CLASS, 2}, {zxINT32_CLASS, 4}, {zxUINT32_CLASS, 4},
        {zxINT64_CLASS, 8},  {zxUINT64_CLASS, 8}, {zxLOGICAL_CLASS, 1}, {zxCHAR_CLASS, 2},
    };
    const zxSize dims[] = {3, 1};
    for (const auto& c : cases) {
        Array a(zxCreateNumericArray_730(2, dims, c.id, zxREAL));
        ASSERT_TRUE(a) << c.id;
        EXPECT_EQ(zxGetClassID(a.get()), c.id);
        EXPECT_EQ(zxGetElementSize(a.get()), c.size);
        EXPECT_EQ(zxIsDouble(a.get()), c.id == zxDOUBLE_CLASS);
        // zxGetPr answers for doubles alone; the other classes return null there and are reached
        // through zxGetData, as the next check shows.
        EXPECT_EQ(zxGetPr(a.get()) != nullptr, c.id == zxDOUBLE_CLASS);
        EXPECT_NE(zxGetData(a.get()), nullptr);
    }
}

TEST(ZxNumeric, ScalarOfOtherClassesIsConverted)
{
    const zxSize dims[] = {1, 1};
    Array i32(zxCreateNumericArray_730(2, dims, zxINT32_CLASS, zxREAL));
    *static_cast<std::int32_t*>(zxGetData(i32.get())) = -7;
    EXPECT_EQ(zxGetScalar(i32.get()), -7.0);
    // 1.5 has an exact binary form in both float and double, so the comparison needs no tolerance.
    Array single(zxCreateNumericArray_730(2, dims, zxSINGLE_CLASS, zxREAL));
    *static_cast<float*>(zxGetData(single.get())) = 1.5f;
    EXPECT_EQ(zxGetScalar(single.get()), 1.5);
    Array logical(zxCreateLogicalScalar(true));
    EXPECT_TRUE(zxIsLogical(logical.get()));
    EXPECT_EQ(zxGetScalar(logical.get()), 1.0);
}

TEST(ZxNumeric, EmptyArrayHasNoDataAndScalarZero)
{
    // One zero dimension is enough to make the array empty, yet the other keeps its size: M is 0
    // and N is still 3.
    Array a(zxCreateDoubleMatrix_730(0, 3, zxREAL));
    EXPECT_TRUE(zxIsEmpty(a.get()));
    EXPECT_EQ(zxGetM(a.get()), 0u);
    EXPECT_EQ(zxGetN(a.get()), 3u);
    EXPECT_EQ(zxGetPr(a.get()), nullptr);
    EXPECT_EQ(zxGetScalar(a.get()), 0.0);
}

TEST(ZxNumeric, CellAndStructAreNotNumericArrays)
{
    const zxSize dims[] = {1, 1};
    // The results stay unwrapped because null is expected, which leaves nothing to destroy.
    EXPECT_EQ(zxCreateNumericArray_730(2, dims, zxCELL_CLASS, zxREAL), nullptr);
    EXPECT_EQ(zxCreateNumericArray_730(2, dims, zxSTRUCT_CLASS, zxREAL), nullptr);
}

TEST(ZxNumeric, TooManyElementsIsRefused)
{
    // The element count would be 2^40 * 2^40 = 2^80, beyond a 64-bit size.
    const zxSize dims[] = {zxSize(1) << 40, zxSize(1) << 40};
    EXPECT_EQ(zxCreateNumericArray_730(2, dims, zxDOUBLE_CLASS, zxREAL), nullptr);
    // Here the count 2^62 fits, but at 8 bytes each the data would need 2^65 bytes, so the byte
    // size has to be checked as well.
    EXPECT_EQ(zxCreateDoubleMatrix_730(zxSize(1) << 62, 1, zxREAL), nullptr);
}

TEST(ZxString, RoundTripsThroughText)
{
    Array s(zxCreateString("queue"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(zxIsChar(s.get()));
    EXPECT_EQ(zxGetM(s.get()), 1u);
    EXPECT_EQ(zxGetN(s.get()), 5u);
    // The text is a separate allocation that the Array pointer does not cover, hence the explicit
    // zxFree.
    char* text = zxArrayToString(s.get());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "queue");
    zxFree(text);
}

TEST(ZxString, EmptyTextIsEmptyCharArray)
{
    Array s(zxCreateString(""));
    EXPECT_TRUE(zxIsEmpty(s.get()));
    // Empty text comes back as "" and not as null; null is the answer for something that is not
    // text, as the next test shows.
    char* text = zxArrayToString(s.get());
    EXPECT_STREQ(text, "");
    zxFree(text);
}

TEST(ZxString, NumericArrayHasNoText)
{
    Array a(zxCreateDoubleScalar(1));
    EXPECT_EQ(zxArrayToString(a.get()), nullptr);
    EXPECT_EQ(zxArrayToString(nullptr), nullptr);
}

TEST(ZxCell, OwnsItsElementsAndReplacesThem)
{
    Array c(zxCreateCellMatrix_730(1, 3));
    ASSERT_TRUE(zxIsCell(c.get()));
    // A cell that has not been set reads as null, the same answer as for index 3 past the end
    // below.
    EXPECT_EQ(zxGetCell(c.get(), 0), nullptr);
    // The cell array takes over the raw pointer, so the new scalar must not be wrapped in an Array
    // as well.
    zxSetCell(c.get(), 0, zxCreateDoubleScalar(1));
    zxSetCell(c.get(), 0, zxCreateDoubleScalar(2));   // the first is destroyed
    zxSetCell(c.get(), 2, zxCreateString("x"));
    EXPECT_EQ(zxGetScalar(zxGetCell(c.get(), 0)), 2.0);
    EXPECT_TRUE(zxIsChar(zxGetCell(c.get(), 2)));
    EXPECT_EQ(zxGetCell(c.get(), 3), nullptr);
    zxSetCell(c.get(), 3, zxCreateDoubleScalar(9));   // out of range: given up, not leaked
}

TEST(ZxStruct, FieldsByNameAndNumber)
{
    const char* names[] = {"Name", "Value"};
    Array s(zxCreateStructMatrix_730(1, 2, 2, names));
    ASSERT_TRUE(zxIsStruct(s.get()));
    EXPECT_EQ(zxGetNumberOfFields(s.get()), 2);
    EXPECT_STREQ(zxGetFieldNameByNumber(s.get(), 1), "Value");
    EXPECT_EQ(zxGetFieldNumber(s.get(), "Missing"), -1);
    zxSetField(s.get(), 1, "Value", zxCreateDoubleScalar(4));
    // Setting the field in element 1 leaves element 0 of the same field unset.
    EXPECT_EQ(zxGetField(s.get(), 0, "Value"), nullptr);
    EXPECT_EQ(zxGetScalar(zxGetField(s.get(), 1, "Value")), 4.0);
    // Field numbers start at 0, so a third field gets 2. Adding a name that exists returns its
    // present number, 0 for "Name", and adds nothing.
    EXPECT_EQ(zxAddField(s.get(), "RO"), 2);
    EXPECT_EQ(zxAddField(s.get(), "Name"), 0);
    EXPECT_EQ(zxGetScalar(zxGetFieldByNumber(s.get(), 1, 1)), 4.0);   // kept across widening
    zxSetFieldByNumber(s.get(), 0, 2, zxCreateLogicalScalar(true));
    EXPECT_TRUE(zxIsLogical(zxGetField(s.get(), 0, "RO")));
}

TEST(ZxDuplicate, DeepCopyIsIndependent)
{
    Array c(zxCreateCellMatrix_730(1, 2));
    Array m(zxCreateDoubleMatrix_730(1, 2, zxCOMPLEX));
    zxGetPi(m.get())[1] = 3;
    // release() hands ownership to the cell; with get() both m and c would destroy the same
    // matrix.
    zxSetCell(c.get(), 1, m.release());
    Array copy(zxDuplicateArray(c.get()));
    ASSERT_TRUE(copy);
    // Changes the source after copying. The copy still reads 3, which a copy sharing the nested
    // matrix would not.
    zxGetPi(zxGetCell(c.get(), 1))[1] = 5;
    EXPECT_EQ(zxGetPi(zxGetCell(copy.get(), 1))[1], 3);
    EXPECT_EQ(zxGetCell(copy.get(), 0), nullptr);
}

TEST(ZxNull, QueriesOfNullAreHarmless)
{
    EXPECT_EQ(zxGetNumberOfElements(nullptr), 0u);
    EXPECT_TRUE(zxIsEmpty(nullptr));
    EXPECT_FALSE(zxIsDouble(nullptr));
    EXPECT_EQ(zxGetClassID(nullptr), zxUNKNOWN_CLASS);
    // Passes by returning without a crash; there is no result to check.
    zxDestroyArray(nullptr);
}

TEST(UtSpecialDoubles, NaNAndInfinities)
{
    EXPECT_TRUE(std::isnan(utGetNaN()));
    // isinf accepts either sign, so the sign is compared separately.
    EXPECT_TRUE(std::isinf(utGetInf()) && utGetInf() > 0);
    EXPECT_TRUE(std::isinf(utGetMinusInf()) && utGetMinusInf() < 0);
}

}  // namespace
