/*
 * Drives the control algorithms through short series of updates and compares GetValue with results
 * worked out by hand. Each algorithm keeps its own running value, and the tests fix how starting
 * values, time zero and the resets affect it. The last test joins a sampler to a policy and shows
 * that the policy's value is taken over only on SampleLine.
 */
#include "core/ControlAlgorithm.h"
#include "core/OutputControlPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(CounterTest, EachCallAnswersTheCountAfterIt)
{
    Counter counter;
    EXPECT_EQ(counter.Increment(), 1.0);
    EXPECT_EQ(counter.Increment(), 2.0);
    EXPECT_EQ(counter.Increment(), 3.0);
    EXPECT_EQ(counter.Decrement(), 2.0);
    EXPECT_EQ(counter.GetValue(), 2.0);
}

TEST(CounterTest, GoesBelowZero)
{
    Counter counter;
    EXPECT_EQ(counter.Decrement(), -1.0);
}

// The two lists run in parallel, so means needs at least as many entries as samples.
struct AverageCase {
    const char* name;
    double initialCount;
    std::vector<double> samples;
    std::vector<double> means;  // after each sample
};

class AverageTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageTest, MeanAfterEachSample)
{
    Average average(GetParam().initialCount);
    for (std::size_t i = 0; i < GetParam().samples.size(); ++i) {
        average.AddSample(GetParam().samples[i]);
        EXPECT_EQ(average.GetValue(), GetParam().means[i]) << "after sample " << i;
    }
}

// From 0 the means are 2/1 = 2 and (2+4)/2 = 3. From -1 the first sample only brings the count to
// 0 and leaves the mean at 0; then come 4/1 = 4 and (4+6)/2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Samples, AverageTest,
    ::testing::Values(
        AverageCase{"CountFromZero", 0.0, {2, 4}, {2.0, 3.0}},
        AverageCase{"FirstSampleDroppedFromMinusOne", -1.0, {2, 4, 6}, {0.0, 4.0, 5.0}}),
    [](const auto& info) { return info.param.name; });

TEST(AverageResetTest, RestartsTheCountAtZeroNotAtTheInitialCount)
{
    Average average(-1.0);
    average.AddSample(2.0);
    average.AddSample(4.0);
    // Had the count gone back to -1, the 8.0 would be dropped and the mean would stay 0.
    average.Reset();
    EXPECT_EQ(average.GetValue(), 0.0);
    average.AddSample(8.0);  // counts: the -1 start is not restored
    EXPECT_EQ(average.GetValue(), 8.0);
}

struct LevelUpdate {
    double time;
    double level;
    double average;
};

TEST(TimeAverageTest, AveragesOverTheTimeSinceZero)
{
    // A level counts for the time since the previous update, not for the time after it. At t=5 the
    // integral is 0 + 3*2 = 6 and the average 6/5 = 1.2; at t=10 it is 6 + 5*1 = 11, giving 1.1.
    TimeAverage average;
    // Integrals 0, 6 and 11.
    for (const LevelUpdate& u : std::vector<LevelUpdate>{{2, 0, 0.0}, {5, 2, 1.2}, {10, 1, 1.1}}) {
        average.UpdateTimeAverage(u.time, u.level);
        EXPECT_DOUBLE_EQ(average.GetValue(), u.average) << "at t=" << u.time;
    }
}

TEST(TimeAverageTest, AnUpdateAtTimeZeroLeavesTheAverageZero)
{
    TimeAverage average;
    // No time has passed, so dividing by it would give NaN; the average must stay 0 instead.
    average.UpdateTimeAverage(0.0, 5.0);
    EXPECT_EQ(average.GetValue(), 0.0);
}

TEST(TimeAverageTest, ResetKeepsTheIntegralAndResetAllDoesNot)
{
    TimeAverage kept;
    kept.UpdateTimeAverage(2.0, 3.0);  // integral 6
    kept.Reset();
    kept.UpdateTimeAverage(4.0, 1.0);  // 6 + (4 - 0) * 1
    EXPECT_DOUBLE_EQ(kept.GetValue(), 10.0 / 4.0);

    TimeAverage cleared;
    cleared.UpdateTimeAverage(2.0, 3.0);
    cleared.ResetAll();
    // Integral and last time both start from zero again: (4 - 0) * 1 = 4, and 4/4 = 1.
    cleared.UpdateTimeAverage(4.0, 1.0);
    EXPECT_DOUBLE_EQ(cleared.GetValue(), 1.0);
}

TEST(StateTest, BinaryStateSetTrueThenFalseReadsZero)
{
    BinaryState state;
    state.SetBinaryState(true);
    EXPECT_EQ(state.GetValue(), 1.0);
    state.SetBinaryState(false);
    EXPECT_EQ(state.GetValue(), 0.0);
}

TEST(StateTest, StateHoldsTheLastValueAndResetClearsIt)
{
    State state;
    state.SetState(3.5);
    state.SetState(-7.0);
    EXPECT_EQ(state.GetValue(), -7.0);
    state.Reset();
    EXPECT_EQ(state.GetValue(), 0.0);
}

TEST(StateTest, NullAlgorithmIgnoresEverything)
{
    NullAlgorithm null;
    EXPECT_EQ(null.Increment(), 0.0);
    null.AddSample(4.0);
    null.UpdateTimeAverage(2.0, 3.0);
    null.SetBinaryState(true);
    null.SetState(9.0);
    null.SampleLine();
    EXPECT_EQ(null.GetValue(), 0.0);
}

// A line whose value the test sets, standing for a port buffer.
class FixedLine : public OutputControlPolicy {
public:
    explicit FixedLine(boost::shared_ptr<ControlAlgorithm> algorithm)
        : OutputControlPolicy(std::move(algorithm))
    {
    }
    double GetValue(bool) override { return value; }
    double value = 0.0;
};

TEST(ValueOnLineTest, SamplesItsOwningPolicyOnlyWhenAsked)
{
    boost::shared_ptr<ControlAlgorithm> sampler(new ValueOnLine);
    // Nothing else links the two, so passing the sampler to the constructor must be what lets it
    // find this line.
    FixedLine line(sampler);
    line.value = 4.25;
    EXPECT_EQ(sampler->GetValue(), 0.0);
    line.SampleLine();
    EXPECT_EQ(sampler->GetValue(), 4.25);
    // NaN has to pass through unchanged, and it needs isnan because it never compares equal.
    line.value = std::numeric_limits<double>::quiet_NaN();
    line.SampleLine();
    EXPECT_TRUE(std::isnan(sampler->GetValue()));
}

}  // namespace
