/*
 * Feeds pairs of previous and current values to the policy that MakeSignalTrigger picks for an
 * update type and an edge code, and checks whether the pair counts as an event. The policy gets
 * both values as arguments, so each case stands alone and needs no port. Two further tests check
 * which type is marked as a function call and which codes raise a diagnostic.
 */
#include "core/SignalUpdatePolicy.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Ordered comparisons with NaN are false, so the edge cases fed with it expect no event, while
// type 0 fires on it all the same.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// In the cases for types 1 and 2, edge 0 wants a rise, 1 a fall, and 2 takes both. Type 1 looks at
// zero: -1 to 0 and 0 to 1 both rise, 1 to 2 does not. Type 2 needs only a changed value, so 3 to
// 4 rises.
struct UpdateCase {
    // Becomes the suffix of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    int updateType;
    int edge;
    double previous;
    double current;
    bool event;
};

class SignalTriggerTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(SignalTriggerTest, EventOrNot)
{
    const UpdateCase& c = GetParam();
    SignalTrigger trigger = MakeSignalTrigger(c.updateType, c.edge);
    EXPECT_EQ(trigger.policy->IsEvent(c.previous, c.current), c.event);
}

// A fresh port compares its first update with 0 (the "Fresh" cases).
INSTANTIATE_TEST_SUITE_P(
    Codes, SignalTriggerTest,
    ::testing::Values(
        UpdateCase{"DisabledNeverFires", -1, 0, -1, 1, false},
        UpdateCase{"SampleHitAlwaysFires", 0, 0, 3, 3, true},
        UpdateCase{"SampleHitFiresOnNaN", 0, 0, kNaN, kNaN, true},
        UpdateCase{"FunctionCallFiresAlways", 3, 0, 0, 0, true},
        UpdateCase{"RisingFromNegativeToZero", 1, 0, -1, 0, true},
        UpdateCase{"RisingFromZeroToPositive", 1, 0, 0, 1, true},
        UpdateCase{"RisingZeroToZeroIsNot", 1, 0, 0, 0, false},
        UpdateCase{"RisingWithinPositiveIsNot", 1, 0, 1, 2, false},
        UpdateCase{"RisingToNaNIsNot", 1, 0, -1, kNaN, false},
        UpdateCase{"RisingMinusZeroToZeroIsNot", 1, 0, -0.0, 0.0, false},
        UpdateCase{"RisingFresh", 1, 0, 0, 5, true},
        UpdateCase{"FallingFromPositiveToZero", 1, 1, 1, 0, true},
        UpdateCase{"FallingFromZeroToNegative", 1, 1, 0, -1, true},
        UpdateCase{"FallingZeroToZeroIsNot", 1, 1, 0, 0, false},
        UpdateCase{"FallingFreshUpIsNot", 1, 1, 0, 5, false},
        UpdateCase{"EitherZeroToZeroIsNot", 1, 2, 0, 0, false},
        UpdateCase{"EitherAcrossZero", 1, 2, -1, 1, true},
        UpdateCase{"EitherDown", 1, 2, 1, -1, true},
        UpdateCase{"ChangeRisingUp", 2, 0, 3, 4, true},
        UpdateCase{"ChangeRisingDownIsNot", 2, 0, 4, 3, false},
        UpdateCase{"ChangeRisingFresh", 2, 0, 0, 5, true},
        UpdateCase{"ChangeFallingDown", 2, 1, 4, 3, true},
        UpdateCase{"ChangeFallingFreshIsNot", 2, 1, 0, 5, false},
        UpdateCase{"ChangeEitherSameIsNot", 2, 2, 3, 3, false},
        UpdateCase{"ChangeEitherToNaNIsNot", 2, 2, 3, kNaN, false},
        UpdateCase{"ChangeEitherNaNToNaNIsNot", 2, 2, kNaN, kNaN, false},
        UpdateCase{"ChangeEitherFromNaNIsNot", 2, 2, kNaN, 3, false},
        UpdateCase{"ChangeEitherFresh", 2, 2, 0, 5, true},
        UpdateCase{"EnableUp", 4, 0, 0, 0.5, true},
        UpdateCase{"EnableDown", 4, 0, 0.5, 0, true},
        UpdateCase{"EnableWithinPositiveIsNot", 4, 0, 1, 2, false},
        UpdateCase{"EnableNegativeToZeroIsNot", 4, 0, -1, 0, false},
        UpdateCase{"EnableIgnoresTheEdge", 4, 7, 0, 1, true}),
    [](const auto& info) { return info.param.name; });

TEST(SignalTriggerCodesTest, OnlyTheFunctionCallTypeMarksAFunctionCallInput)
{
    for (int type = -1; type <= 4; ++type)
        EXPECT_EQ(MakeSignalTrigger(type, 0).functionCall, type == 3) << "type " << type;
}

struct InvalidCode {
    int updateType;
    int edge;
};

class InvalidSignalTriggerTest : public ::testing::TestWithParam<InvalidCode> {};

TEST_P(InvalidSignalTriggerTest, IsRefusedWithADiagnostic)
{
    try {
        MakeSignalTrigger(GetParam().updateType, GetParam().edge);
        FAIL() << "accepted";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:InvalidUpdateType");
    }
}

// The edge code matters for the types that use it: 3 is refused with types 1 and 2, while type 4
// accepts even 7.
INSTANTIATE_TEST_SUITE_P(Codes, InvalidSignalTriggerTest,
                         ::testing::Values(InvalidCode{-2, 0}, InvalidCode{5, 0},
                                           InvalidCode{1, -1}, InvalidCode{1, 3},
                                           InvalidCode{2, 3}));

}  // namespace
