/*
 * Builds run-time block parameters from their texts and reads them back, singly and through a
 * parameter set. The fixture fills one set with five parameters of different types, and its tests
 * read them by code through the typed getters, by way of a bound pointer for tunable doubles, or
 * with a getter of the wrong type. The remaining tests cover an empty value, copying and rereading
 * a parameter, and a text its type cannot read.
 */
#include "framework/BlockParamExe.h"
#include "framework/HXBlockParamsExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Code 0 checkbox "1", 1 popup "2", 2 value "{ 4, 5 }" (tunable, run-time index 0), 3 text,
// 4 value "7" (tunable, run-time index 1).
class ExeSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these calls matches the dialog index given to each constructor, so position
        // and dialog index agree for every code.
        Add(new BlockParamExe<bool>("1", 0), kParamBool);
        Add(new BlockParamExe<int>("2", 1), kParamInt);
        Add(new BlockParamExe<DesData>("{ 4, 5 }", 2), kParamDesData, 0);
        Add(new BlockParamExe<std::string>("Queue length, len", 3), kParamString);
        Add(new BlockParamExe<DesData>("7", 4), kParamDesData, 1);
    }

    // A negative run-time index means not tunable, so the flag and the index are set from one
    // argument and cannot disagree.
    void Add(BlockParamBase* parameter, int typeCode, int runTimeIndex = -1)
    {
        parameter->SetTypeCode(typeCode);
        parameter->SetTunable(runTimeIndex >= 0);
        parameter->SetRunTimeIndex(runTimeIndex);
        set.Add(parameter);
    }

    HXBlockParamsExe set;
};

TEST_F(ExeSet, TypedGettersReadTheTexts)
{
    EXPECT_TRUE(set.GetBool(0));
    EXPECT_EQ(set.GetInt(1), 2);
    EXPECT_EQ(set.GetDesData(2).GetInfo()->GetWidth(), 2);
    EXPECT_EQ(set.GetString(3), "Queue length, len");
    EXPECT_EQ(set.GetParam(2)->GetDialogIndex(), 2);
    EXPECT_EQ(set.GetParam(2)->GetName(), "");
}

TEST_F(ExeSet, TunableDoublesReadTheirBoundPointer)
{
    // The double of a value with several elements is its first: 4.0 out of "{ 4, 5 }".
    EXPECT_EQ(set.GetDouble(2), 4.0);  // never bound: the text value
    double live = 10.0, other = 20.0;
    // Binding goes by run-time index, reading by code: run-time index 0 belongs to code 2.
    set.BindValuePointer(0, &live);
    set.BindValuePointer(0, &other);  // bound already: keeps the first
    EXPECT_EQ(set.GetDouble(2), 10.0);
    // The set keeps the address and not the number, so the change shows at the next read and live
    // has to outlast the reads.
    live = 11.0;
    EXPECT_EQ(set.GetDouble(2), 11.0);
    // Code 4 has run-time index 1, which was not bound, so it still answers from its text "7".
    EXPECT_EQ(set.GetDouble(4), 7.0);
}

TEST_F(ExeSet, IsNeverCloned) { EXPECT_EQ(set.clone(), nullptr); }

TEST_F(ExeSet, GettersRefuseOtherTypesAndMissingParameters)
{
    // The lambdas capture nothing and so convert to plain function pointers, which lets one table
    // hold getters of different return types.
    const struct {
        const char* what;
        void (*get)(const HXBlockParams&);
        const char* message;
    } cases[] = {
        {"bool of a popup", [](const HXBlockParams& s) { s.GetBool(1); }, "Block parameter 1 is not a checkbox value"},
        {"int of a checkbox", [](const HXBlockParams& s) { s.GetInt(0); }, "Block parameter 0 is not an option index"},
        {"string of a value", [](const HXBlockParams& s) { s.GetString(2); }, "Block parameter 2 is not a text"},
        {"double of a text", [](const HXBlockParams& s) { s.GetDouble(3); }, "Block parameter 3 is not a numeric value"},
        {"value of a checkbox", [](const HXBlockParams& s) { s.GetDesData(0); }, "Block parameter 0 is not a numeric value"},
        {"list of a value", [](const HXBlockParams& s) { s.GetDesDataVector(2); }, "Block parameter 2 is not a list of values"},
        {"beyond the end", [](const HXBlockParams& s) { s.GetBool(5); }, "Block parameter 5 does not exist"},
        {"negative", [](const HXBlockParams& s) { s.GetInt(-1); }, "Block parameter -1 does not exist"},
    };
    for (const auto& c : cases) {
        try {
            c.get(set);
            // Reached only if the getter returned instead of throwing.
            ADD_FAILURE() << c.what;
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:BlockParamAccessError") << c.what;
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

TEST(ExeParam, EmptyValueHasNoDouble)
{
    HXBlockParamsExe set;
    // An empty text is a valid value of width 0, but it has no first element for GetDouble to
    // answer with.
    set.Add(new BlockParamExe<DesData>("", 0));
    EXPECT_EQ(set.GetDesData(0).GetInfo()->GetWidth(), 0);
    EXPECT_THROW(set.GetDouble(0), knsvDiagnosticException);
}

TEST(ExeParam, CloneIsIndependentAndExtractRereads)
{
    BlockParamExe<DesData> original("{ 1, 2 }", 3);
    original.SetTunable(true);
    original.SetRunTimeIndex(4);
    original.SetTypeCode(kParamDesData);
    std::unique_ptr<BlockParamBase> copy(original.clone());
    // Rereading after the copy was taken gives the original the single value 9, while the copy
    // must keep its two elements.
    original.Extract("9");
    const auto& copied = dynamic_cast<const TypedBlockParam<DesData>&>(*copy);
    EXPECT_EQ(copied.GetValue().GetInfo()->GetWidth(), 2);
    EXPECT_EQ(*original.GetValue().GetData(0), 9.0);
    EXPECT_EQ(copy->GetDialogIndex(), 3);
    EXPECT_EQ(copy->GetRunTimeIndex(), 4);
    EXPECT_TRUE(copy->IsTunable());
    EXPECT_EQ(copy->GetTypeCode(), kParamDesData);
}

TEST(ExeParam, TextThatDoesNotReadRaises)
{
    try {
        // The constructor itself reads the text, so the throw comes before the next line; "1" is a
        // checkbox text, "2" is not.
        BlockParamExe<bool> flag("2", 0);
        ADD_FAILURE();
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:BlockParamExtractorError");
    }
}

}  // namespace
