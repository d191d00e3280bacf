/*
 * Reads values through their sources (a dialog parameter, a constant, a random number generator)
 * and through an output policy that counts but publishes nothing. Each test builds one object by
 * hand and asks it through GetValue or GetData. The sources that need a parameter set or a
 * generator must throw when they are constructed without one.
 */
#include "engine_test_support.h"

#include "core/InputFromValue.h"
#include "core/OutputControlPolicy.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(InputFromDialogTest, ReadsATunedValueAtTheNextRead)
{
    enginetest::DoubleParams params;
    params.values = {1.0, 2.0};
    // Index 1 picks 2.0 out of {1.0, 2.0}. The set is read through its address at each call, so it
    // has to outlive the input.
    InputFromDialog input(&params, 1);
    EXPECT_EQ(input.GetValue(false), 2.0);
    params.values[1] = 5.0;
    EXPECT_EQ(input.GetValue(false), 5.0);
    EXPECT_EQ(*input.GetData().GetData(0), 5.0);
}

TEST(InputFromDialogTest, WithoutParameterSetIsRefused)
{
    EXPECT_THROW(InputFromDialog(nullptr, 0), knsvDiagnosticException);
}

TEST(InputFromConstantTest, AnswersItsValueAsDoubleAndAsOneElementData)
{
    InputFromConstant input(7.5);
    EXPECT_EQ(input.GetValue(true), 7.5);
    const DesData data = input.GetData();
    EXPECT_EQ(data.GetInfo()->GetWidth(), 1);
    EXPECT_EQ(*data.GetData(0), 7.5);
}

TEST(InputFromRNGTest, ConnectingAgainRestartsTheSequence)
{
    boost::shared_ptr<RNGBase> generator(new RNGUniformContinuous(42, 0.0, 1.0));
    InputFromRNG input(generator);
    input.Connect();
    const double first = input.GetValue(false);
    const double second = input.GetValue(false);
    EXPECT_NE(first, second);
    // Connecting again takes the generator back to its start, so both draws come again in the same
    // order.
    input.Connect();
    EXPECT_EQ(input.GetValue(false), first);
    EXPECT_EQ(input.GetValue(false), second);
    // The data form holds NaN rather than a draw; isnan is needed because NaN compares unequal
    // even to itself.
    EXPECT_TRUE(std::isnan(*input.GetData().GetData(0)));
}

TEST(InputFromRNGTest, WithoutGeneratorIsRefused)
{
    EXPECT_THROW(InputFromRNG({}), knsvDiagnosticException);
}

TEST(NullOutputPolicyTest, IncrementsReachTheCounterThatGetValueReads)
{
    boost::shared_ptr<ControlAlgorithm> counter(new Counter);
    NullOutputPolicy output(counter);
    EXPECT_EQ(output.Increment(), 1.0);
    EXPECT_EQ(output.Increment(), 2.0);
    EXPECT_EQ(output.GetValue(false), 2.0);
    EXPECT_TRUE(output.Publish().empty());
}

TEST(NullOutputPolicyTest, WithoutAccumulatorKeepsANullOne)
{
    NullOutputPolicy output;
    output.SetState(3.0);
    // With no counter to reach, the answer stays 0.0; neither the state 3.0 nor the increment
    // shows.
    EXPECT_EQ(output.Increment(), 0.0);
    EXPECT_EQ(output.GetValue(false), 0.0);
}

}  // namespace
