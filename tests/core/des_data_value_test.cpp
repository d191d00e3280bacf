/*
 * Checks the buffer object that holds one pool element for its lifetime. Construction takes an
 * element, copying takes another, and destruction gives it back for the next taker. The tests
 * compare addresses to see which element is in use.
 */
#include "core/DesDataValue.h"

#include "core/AddressSanitizer.h"
#include "core/DesDataPool.h"
#include "data_model_error.h"

#include <gtest/gtest.h>

namespace {

// Elements are 24 bytes, three doubles. Values are locals of the test bodies, so they are
// destroyed before the pool they return to.
class DesDataValueTest : public ::testing::Test {
protected:
    DesDataPool pool{24, 4, 16, 2.0};
    const double three[3] = {1, 2, 3};
};

TEST_F(DesDataValueTest, CopyTakesItsOwnElement)
{
    DesDataValue a(24, three, &pool);
    DesDataValue b(a);
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(b.GetData()[2], 3.0);
    // A copy starts with no holders, whatever the source has.
    EXPECT_EQ(b.GetCount(), 0);
}

TEST_F(DesDataValueTest, ElementGoesBackToThePool)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer builds take each buffer from the heap";
    double* element = nullptr;
    {
        DesDataValue a(24, &pool);
        element = a.GetData();
        // Without source data the element is zeroed.
        EXPECT_EQ(element[0] + element[1] + element[2], 0.0);
    }
    DesDataValue again(24, three, &pool);
    EXPECT_EQ(again.GetData(), element);
}

TEST_F(DesDataValueTest, ResetSwapsTheElement)
{
    DesDataValue a(24, three, &pool);
    double* old = a.GetData();
    const double other[3] = {7, 8, 9};
    a.Reset(24, other, &pool);
    // A different address means the new element was taken while the old one was still held.
    EXPECT_NE(a.GetData(), old);
    EXPECT_EQ(a.GetData()[0], 7.0);
    DesDataValue next(24, &pool);
    if (!kAddressSanitizer) {  // the sanitizer build takes each buffer from the heap
        EXPECT_EQ(next.GetData(), old);  // the old element was freed first in line
    }
}

TEST_F(DesDataValueTest, AssignmentNeedsTheSameLength)
{
    DesDataValue a(24, three, &pool);
    DesDataValue b(24, &pool);
    b = a;
    EXPECT_EQ(b.GetData()[1], 2.0);
    // 16 bytes against 24: assignment copies contents and never changes the length.
    DesDataValue shorter(16, three, &pool);
    EXPECT_DATA_MODEL_ERROR(b = shorter);
}

TEST_F(DesDataValueTest, LengthBeyondTheElementOrVectorIsRefused)
{
    EXPECT_DATA_MODEL_ERROR(DesDataValue(32, &pool));
    EXPECT_DATA_MODEL_ERROR(DesDataValue(24, std::vector<double>{1, 2}, &pool));
    EXPECT_DATA_MODEL_ERROR(DesDataValue(8, nullptr));
}

}  // namespace
