/*
 * Checks that timers measure time on the clock of the subgraph that holds the block they are
 * started with, and how an entity exports its timers and attributes. The fixture sets that clock
 * by hand, so each expected lapse is a plain difference of two set times.
 */
#include "engine_test_support.h"
#include "entity_test_support.h"

#include <gtest/gtest.h>

using namespace entitytest;
using enginetest::kNaN;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void At(double t) { subgraph.SetCurrentTime(t); }

    enginetest::TestContext context;
    HXExecSubgraph subgraph;
    enginetest::RecorderBlock& block = enginetest::File<enginetest::RecorderBlock>(subgraph, &context);
    TimerData timer{"T"};
};

TEST_F(TimerTest, MeasuresWaitsOnTheSubgraphClock)
{
    At(4.5);
    // NaN as the start time means the current clock, 4.5 here. Reading the lapse at 7 gives 2.5
    // and leaves the timer running, so the reset at 8 still gives 3.5.
    timer.StartTimer(&block, kNaN);
    At(7.0);
    EXPECT_EQ(timer.GetLapsedTime(), 2.5);
    EXPECT_TRUE(timer.GetIsSet());
    At(8.0);
    EXPECT_EQ(timer.GetLapsedTimeAndReset(), 3.5);
    EXPECT_FALSE(timer.GetIsSet());
}

TEST_F(TimerTest, AGivenStartTimeIsUsed)
{
    At(4.5);
    timer.StartTimer(&block, 1.0);
    EXPECT_EQ(timer.GetLapsedTime(), 3.5);
}

TEST_F(TimerTest, AssignmentTakesTheNameOnlyAndCloneTheState)
{
    At(2.0);
    TimerData running("Running");
    running.StartTimer(&block, kNaN);
    timer = running;
    EXPECT_EQ(timer.GetName(), "Running");
    EXPECT_FALSE(timer.GetIsSet());
    EXPECT_EQ(timer.GetLapsedTime(), 0.0);
    std::unique_ptr<TimerData> clone(running.clone());
    At(5.0);
    EXPECT_TRUE(clone->GetIsSet());
    EXPECT_EQ(clone->GetLapsedTime(), 3.0);
}

TEST_F(TimerTest, ANeverStartedTimerHasMeasuredNothing)
{
    At(6.0);
    EXPECT_EQ(timer.GetLapsedTime(), 0.0);
    EXPECT_EQ(timer.GetLapsedTimeAndReset(), 0.0);
}

TEST_F(TimerTest, AStartWithoutAClockRaises)
{
    // This block is in no subgraph and so has no clock. A null block raises even with a start time
    // given.
    enginetest::RecorderBlock loose(&context);
    EXPECT_DATA_MODEL_ERROR(timer.StartTimer(&loose, kNaN));
    EXPECT_DATA_MODEL_ERROR(timer.StartTimer(nullptr, 1.0));
    EXPECT_FALSE(timer.GetIsSet());
}

TEST_F(TimerTest, ExportShowsUnsetAttributesAsEmptyColumnsAndUnstartedTimersAsZero)
{
    EntityList& list = *subgraph.GetEntityList();
    Held entity(list.NewStandardEntity());
    entity->FindAttribute("Count", false)->SetIsSet(false);  // "Count" comes before "Priority"
    ZxArrayPtr attributes(entity->ExportAttributes());
    // Row one holds names and row two values, stored by column: cells 0 and 1 are "Count", 2 and 3
    // "Priority".
    ASSERT_EQ(zxGetM(attributes.get()), 2u);
    ASSERT_EQ(zxGetN(attributes.get()), 2u);
    EXPECT_EQ(zxGetCell(attributes.get(), 0), nullptr);
    EXPECT_EQ(zxGetCell(attributes.get(), 1), nullptr);
    ZxText name(zxArrayToString(zxGetCell(attributes.get(), 2)));
    EXPECT_STREQ(name.get(), "Priority");
    EXPECT_EQ(zxGetScalar(zxGetCell(attributes.get(), 3)), 10.0);

    At(2.0);
    entity->GetOrCreateTimer("Idle");
    entity->GetOrCreateTimer("Run")->StartTimer(&block, kNaN);
    At(5.0);
    ZxArrayPtr timers(entity->ExportTimers());
    ASSERT_EQ(zxGetN(timers.get()), 2u);
    EXPECT_EQ(zxGetScalar(zxGetCell(timers.get(), 1)), 0.0);  // "Idle", never started
    EXPECT_EQ(zxGetScalar(zxGetCell(timers.get(), 3)), 3.0);  // "Run"
}

TEST_F(TimerTest, ExportRefusesASetAttributeThatIsNotDesData)
{
    EntityList& list = *subgraph.GetEntityList();
    Held entity(list.NewBlankEntity());
    entity->SetOrCreateAttributeInt("Id", 3, false);
    // Only unset attributes export as empty; this one is set, so the export raises.
    EXPECT_DATA_MODEL_ERROR(entity->ExportAttributes());
}

}  // namespace
