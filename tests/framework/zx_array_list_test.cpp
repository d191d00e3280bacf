/*
 * Checks who owns the arrays in a list and how the list turns values into text. The text
 * conversion goes through the host function arr2text, which the fixture installs before each of
 * its tests and removes afterwards. The last test depends on that removal, because it needs the
 * host call to fail.
 */
#include "framework/ZxArrayList.h"
#include "framework/ZxOwned.h"

#include <korrin/env/kn_host_functions.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const zxArray* array)
{
    // ZxText holds the converted string and releases it on return. A null conversion gives an
    // empty string.
    ZxText text(zxArrayToString(array));
    return text ? text.get() : "";
}

// Formats a scalar plainly and anything else in brackets, as the host environment does.
class ArrToText : public ::testing::Test {
protected:
    ArrToText()
    {
        knsvInstallFunction("arr2text", [](int, zxArray* out[], int, zxArray* in[]) {
            out[0] = zxGetNumberOfElements(in[0]) == 1
                         ? zxCreateString(std::to_string(int(zxGetScalar(in[0]))).c_str())
                         : zxCreateString("[1 2]");
        });
    }
    ~ArrToText() override { knsvRemoveFunction("arr2text"); }
};

TEST_F(ArrToText, ScalarTextGetsBracketsAndBothArraysAreHeld)
{
    ZxArrayList list;
    // The number 3 is first stored as an array, then formatted as 3 and bracketed to [3]. The text
    // ends up at the front of the list and the number at the back.
    zxArray* text = list.AddScalarAsText(3);
    EXPECT_EQ(Text(text), "[3]");
    ASSERT_EQ(list.GetArrays().size(), 2u);
    EXPECT_EQ(list.GetArrays().front(), text);
    EXPECT_EQ(zxGetScalar(list.GetArrays().back()), 3.0);
}

TEST_F(ArrToText, BracketedTextIsKept)
{
    ZxArrayList list;
    zxArray* row = zxCreateDoubleMatrix_730(1, 2, zxREAL);
    list.AddArray(row);
    // The formatted text already has brackets, so no second pair is added.
    EXPECT_EQ(Text(list.AddAsText(row)), "[1 2]");
}

TEST(ZxArrayList, RemovedArraysOutliveTheList)
{
    zxArray* kept = zxCreateDoubleScalar(1);
    {
        ZxArrayList list(kept);
        list.AddArray(nullptr);
        list.AddString("gone");
        list.Remove(kept);
        // Of the three additions the null one leaves no entry and kept has been removed, so only
        // the string is left.
        EXPECT_EQ(list.GetArrays().size(), 1u);
        list.EraseAndDestroy(list.Begin());
        EXPECT_TRUE(list.GetArrays().empty());
    }
    EXPECT_EQ(zxGetScalar(kept), 1.0);
    // Remove gave the array back to the test, which must now destroy it itself.
    zxDestroyArray(kept);
}

TEST(ZxArrayList, AFailingHostCallRaises)
{
    ZxArrayList list;
    EXPECT_THROW(list.AddAsText(list.AddDoubleScalar(1)), knsvDiagnosticException);
    // Only the scalar is held: the failed conversion added no entry.
    EXPECT_EQ(list.GetArrays().size(), 1u);
}

}  // namespace
