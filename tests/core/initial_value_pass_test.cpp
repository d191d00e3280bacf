#include "policy_test_support.h"

#include "core/DeactivatedReactiveInportPolicy.h"
#include "core/DesSignalInport.h"
#include "core/OutputToPort.h"
#include "core/ReactiveInportPolicy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace policytest;

namespace {

// A data input gateway: propagating publishes the host's initial value.
class InputGateway : public ReactionBlock {
public:
    using ReactionBlock::ReactionBlock;
    void PropagateInput(int) override
    {
        // SetState only stores the value; Publish then sends it out, so the order matters. The
        // output pointer starts null and must be set before the first call, which the fixture's
        // constructor does.
        output->SetState(value);
        output->Publish();
    }
    BlockStatisticOutportPolicy* output = nullptr;
    double value = 0.0;
};

class InitialValuePassTest : public ::testing::Test, protected HostModel {
protected:
    // Runs after the members below are initialized, so the gateway reference is already usable
    // here.
    InitialValuePassTest()
    {
        gateway.output = &gateway.AddOutput<BlockStatisticOutportPolicy>(
            0, boost::shared_ptr<ControlAlgorithm>(new State), kEnvHostSimulation);
        gateway.value = 3.0;
        subgraph.AddDataInputGateway(&gateway);
        subgraph.SetCurrentTime(0.0);
    }

    // A value-change input that reacts by scheduling an event.
    ReactiveInportPolicy& Reactive(bool muted)
    {
        ReactiveInportPolicy& input = reader.AddInput<ReactiveInportPolicy>(
            0, kUpdateValueChange, kEdgeEither, kExecuteAtPriorityMinus2, 0,
            reader.ReactCallback(), kEnvHostSimulation);
        if (muted)
            subgraph.AddToMuteList(&input);
        // The line joins output 0 of the gateway to input 0 of the reader. Linking comes last,
        // once the input policy and the line both exist.
        context.Line(&gateway, 0, &reader, 0);
        Link();
        return input;
    }
    void Publish(double value)
    {
        // Drives the gateway by hand, outside the initial pass, then runs whatever became due at
        // 0.0, so a reaction is already recorded when this returns.
        gateway.value = value;
        gateway.PropagateInput(0);
        subgraph.RunEventsUntil(0.0);
    }

    // Must stay ahead of the gateway and reader, whose host descriptions take this pointer during
    // initialization.
    double* line = NewLine();
    InputGateway& gateway = enginetest::File<InputGateway>(subgraph, &context, Host({}, {line}));
    ReactionBlock& reader = AddBlock(Host({line}, {}));
};

TEST_F(InitialValuePassTest, AMutedInputOnlyRecordsTheInitialValue)
{
    ReactiveInportPolicy& input = Reactive(true);
    subgraph.ComputeInitialValues();
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
    // Previous and current value agree, so the input regards 3.0 as already seen and not as a
    // change.
    EXPECT_EQ(input.GetPreviousValue(), 3.0);
    EXPECT_EQ(input.GetCurrentValue(), 3.0);
    EXPECT_EQ(input.GetPort()->GetBoundPolicy(), &input);
    EXPECT_TRUE(subgraph.GetMuteList().empty());
}

TEST_F(InitialValuePassTest, AfterThePassAnUnchangedInputIsNoEvent)
{
    Reactive(true);
    subgraph.ComputeInitialValues();
    // Equal to the value recorded in the pass, hence no reaction; 4.0 below differs and causes
    // exactly one.
    Publish(3.0);
    EXPECT_TRUE(reader.Reactions().empty());
    Publish(4.0);
    EXPECT_EQ(reader.ReactedValues(), (std::vector<double>{4.0}));
}

TEST_F(InitialValuePassTest, AnInputNotInTheMuteListReactsDuringThePass)
{
    ReactiveInportPolicy& input = Reactive(false);
    subgraph.ComputeInitialValues();
    // Unmuted, the input sees the step from 0.0 to 3.0 as a change. The pass only schedules the
    // reaction; the reader reacts once the events are run.
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 1u);
    EXPECT_EQ(input.GetPreviousValue(), 0.0);
    subgraph.RunEventsUntil(0.0);
    EXPECT_EQ(reader.ReactedValues(), (std::vector<double>{3.0}));
}

TEST_F(InitialValuePassTest, ListedStatisticsArePublishedOnceAndBothListsEmptied)
{
    // Made with -1.0 so that the 2.0 read after two increments can only be a published count.
    double* statLine = NewLine(-1.0);
    ReactionBlock& counter = AddBlock(Host({}, {statLine}));
    BlockStatisticOutportPolicy& count = counter.AddOutput<BlockStatisticOutportPolicy>(
        0, boost::shared_ptr<ControlAlgorithm>(new Counter), kEnvHostSimulation);
    subgraph.AddToStatisticList(&count);
    Reactive(true);
    count.Increment();
    count.Increment();
    subgraph.ComputeInitialValues();
    EXPECT_EQ(*statLine, 2.0);
    EXPECT_TRUE(subgraph.GetStatisticList().empty());
    EXPECT_TRUE(subgraph.GetMuteList().empty());
}

TEST_F(InitialValuePassTest, MutingStandsInOnTheSamePortWithoutMakingOne)
{
    ReactiveInportPolicy& input = Reactive(true);
    subgraph.DeactivateReactiveInports();
    EXPECT_EQ(reader.GetSignalInport(0), input.GetPort());
    EXPECT_NE(dynamic_cast<DeactivatedReactiveInportPolicy*>(input.GetPort()->GetBoundPolicy()),
              nullptr);
    EXPECT_EQ(input.GetPort()->GetBuffer(), line);
    subgraph.RestoreReactiveInports();
    EXPECT_EQ(input.GetPort()->GetBoundPolicy(), &input);
    EXPECT_EQ(subgraph.GetMuteList().size(), 1u);  // restoring empties nothing
}

TEST_F(InitialValuePassTest, RestoringTwiceKeepsTheReactivePolicyBoundAndAlive)
{
    ReactiveInportPolicy& input = Reactive(true);
    subgraph.DeactivateReactiveInports();
    subgraph.DeactivateReactiveInports();  // muting a muted input changes nothing
    subgraph.RestoreReactiveInports();
    subgraph.RestoreReactiveInports();
    EXPECT_EQ(input.GetPort()->GetBoundPolicy(), &input);
    Publish(5.0);
    EXPECT_EQ(reader.ReactedValues(), (std::vector<double>{5.0}));
}

TEST_F(InitialValuePassTest, AMutedInputLeftMutedIsFreedWithItsPolicy)
{
    Reactive(true);
    subgraph.DeactivateReactiveInports();  // never restored: the sanitizer run finds no leak
    Publish(2.0);
    EXPECT_TRUE(reader.Reactions().empty());
}

}  // namespace
