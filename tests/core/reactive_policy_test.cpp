/*
 * Publishes values on a single line and checks which of them a reactive input answers, and with
 * what time, priority and value. A value goes from the output's State through Publish to the line
 * and the input, whose trigger compares it with the previous one. When the trigger fires, the
 * reader's callback runs, either at once or as an event that waits until the subgraph runs it. The
 * input has to be added before LinkLine. The reader logs every event it receives, and the tests
 * compare that log.
 */
#include "policy_test_support.h"

#include "core/DeactivatedReactiveInportPolicy.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalInportEnvKR.h"
#include "core/OutputToPort.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalInputPortEnvExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace policytest;
using Reaction = ReactionBlock::Reaction;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A source block publishing a State on a line to a reader block's input.
class ReactiveModel : public ::testing::Test, protected HostModel {
protected:
    // The clock stands at 2 so that the log can tell the two kinds of reaction apart: an event
    // reaction carries time 2, a direct one carries 0.
    ReactiveModel() { subgraph.SetCurrentTime(2.0); }

    // Adds the input under test to port 0 of the reader. Call it before LinkLine; the output on
    // the other end is already made with the fixture.
    ReactiveInportPolicy& Reactive(int updateType, int edge, int executionType = kExecuteDirect,
                                   std::int32_t priority = 0)
    {
        return reader.AddInput<ReactiveInportPolicy>(0, updateType, edge, executionType, priority,
                                                     reader.ReactCallback(), kEnvHostSimulation);
    }
    void Publish(double value)
    {
        output.SetState(value);
        output.Publish();
    }

    double* line = NewLine();
    ReactionBlock& source = AddBlock(Host({}, {line}));
    ReactionBlock& reader = AddBlock(Host({line}, {}));
    BlockStatisticOutportPolicy& output = source.AddOutput<BlockStatisticOutportPolicy>(
        0, boost::shared_ptr<ControlAlgorithm>(new State), kEnvHostSimulation);

    void LinkLine()
    {
        context.Line(&source, 0, &reader, 0);
        Link();
    }
};

struct SequenceCase {
    const char* name;
    int updateType;
    int edge;
    std::vector<double> published;
    std::vector<double> reacted;  // values the reactions carried
};

class ReactiveSequenceTest : public ReactiveModel,
                             public ::testing::WithParamInterface<SequenceCase> {};

// The first update of a fresh port is compared with 0.
TEST_P(ReactiveSequenceTest, ReactsToTheUpdatesItsTriggerFinds)
{
    Reactive(GetParam().updateType, GetParam().edge);
    LinkLine();
    for (double value : GetParam().published)
        Publish(value);
    const std::vector<double> reacted = reader.ReactedValues();
    // Stops the test on a length mismatch, since the loop below indexes both lists.
    ASSERT_EQ(reacted.size(), GetParam().reacted.size());
    // NaN is unequal to itself, so a reaction expected to carry NaN needs the isnan branch.
    for (std::size_t i = 0; i < reacted.size(); ++i)
        EXPECT_TRUE(reacted[i] == GetParam().reacted[i] ||
                    (std::isnan(reacted[i]) && std::isnan(GetParam().reacted[i])))
            << "reaction " << i;
}

// Rising, compared with 0 at first: 5 reacts, the drop to 0 and then -1 does not, -1 to 0 reacts,
// and so does 0 to 1. Reaching zero and leaving it thus both count. NaN never fires an edge or a
// value change, yet it becomes the previous value: in 5, 5, NaN, 3, 3, 4 the 3 after NaN is passed
// over and only 4 reacts again. Enable reacts when the value switches between zero and positive,
// so 2 to 3 is silent.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ReactiveSequenceTest,
    ::testing::Values(
        SequenceCase{"Disabled", -1, 0, {1, 2}, {}},
        SequenceCase{"SampleHitEveryUpdateEvenNaN", 0, 0, {1, 1, kNaN}, {1, 1, kNaN}},
        SequenceCase{"Rising", 1, 0, {5, 0, -1, 0, 1}, {5, 0, 1}},
        SequenceCase{"Falling", 1, 1, {5, 0, -1, -1}, {0, -1}},
        SequenceCase{"EitherEdge", 1, 2, {0, -1, 1, kNaN, 1}, {-1, 1}},
        SequenceCase{"ValueChangeEitherPastNaN", 2, 2, {5, 5, kNaN, 3, 3, 4}, {5, 4}},
        SequenceCase{"ValueChangeFalling", 2, 1, {5, 3, 4}, {3}},
        SequenceCase{"FunctionCallReadsZero", 3, 0, {7, 7, 8}, {0, 0, 0}},
        SequenceCase{"Enable", 4, 2, {0.5, 0, 0, 2, 3}, {0.5, 0, 2}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReactiveModel, AFunctionCallInputKeepsPreviousAndCurrentAtZero)
{
    ReactiveInportPolicy& input = Reactive(kUpdateFunctionCall, 0);
    LinkLine();
    Publish(7.0);
    // The published 7 must not get in: a function call says only that something happened, so
    // nothing is kept from its update.
    EXPECT_EQ(input.GetPreviousValue(), 0.0);
    EXPECT_EQ(input.GetCurrentValue(), 0.0);
    EXPECT_EQ(input.GetValue(true), 0.0);
}

TEST_F(ReactiveModel, ADirectReactionHasRunWhenTheUpdateReturns)
{
    Reactive(kUpdateSampleTimeHit, 0, kExecuteDirect);
    LinkLine();
    Publish(4.0);
    // Time 0 and priority -2 mark a reaction that skipped the event queue, although the clock
    // stands at 2.
    EXPECT_EQ(reader.Reactions(), (std::vector<Reaction>{{"React", 0.0, -2, 4.0}}));
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
}

TEST_F(ReactiveModel, AnEventReactionCarriesTheValueOfItsUpdate)
{
    Reactive(kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 5);
    LinkLine();
    Publish(4.0);
    *line = 9.0;  // the input changes before the event runs
    EXPECT_TRUE(reader.Reactions().empty());
    // The end time is inclusive: the event is due at exactly 2 and runs. It carries 4 because the
    // value was taken at the update, not read from the line now.
    subgraph.RunEventsUntil(2.0);
    EXPECT_EQ(reader.Reactions(), (std::vector<Reaction>{{"React", 2.0, 5, 4.0}}));
}

TEST_F(ReactiveModel, ProcessCurrentValueTreatsTheBufferAsAnUpdate)
{
    ReactiveInportPolicy& input = Reactive(kUpdateTrigger, kEdgeRising);
    LinkLine();
    *line = 3.0;
    // Writing to the line notifies nobody. This call compares the 3 found there with the initial
    // 0, which is a rising edge.
    input.ProcessCurrentValue();
    EXPECT_EQ(reader.ReactedValues(), (std::vector<double>{3.0}));
}

struct RefusedCodes {
    const char* name;
    int updateType;
    int edge;
    int executionType;
    const char* identifier;
};

class RefusedReactiveTest : public ReactiveModel,
                            public ::testing::WithParamInterface<RefusedCodes> {};

TEST_P(RefusedReactiveTest, IsRefusedBeforeAnyPortIsMade)
{
    // EXPECT_THROW would check only the type; the identifier tells which of the codes was refused.
    try {
        Reactive(GetParam().updateType, GetParam().edge, GetParam().executionType);
        FAIL() << "accepted";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), GetParam().identifier);
    }
    EXPECT_EQ(reader.GetSignalInport(0), nullptr);
}

// Each row has a single code out of range. A bad edge is reported as an invalid update type, as
// the edge belongs to the trigger.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedReactiveTest,
    ::testing::Values(RefusedCodes{"UpdateTypeFive", 5, 0, 2, "Halvex:InvalidUpdateType"},
                      RefusedCodes{"TriggerEdgeThree", 1, 3, 2, "Halvex:InvalidUpdateType"},
                      RefusedCodes{"ExecutionTypeThree", 0, 0, 3, "Halvex:InvalidExecutionType"},
                      RefusedCodes{"ExecutionTypeMinusOne", 0, 0, -1,
                                   "Halvex:InvalidExecutionType"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReactiveModel, ARefusedNewUpdateTypeKeepsTheTriggerInstalled)
{
    ReactiveInportPolicy& input = Reactive(kUpdateValueChange, kEdgeEither);
    LinkLine();
    EXPECT_THROW(input.SetUpdatePolicy(9, 0), knsvDiagnosticException);
    EXPECT_THROW(input.SetExecutionPolicy(7, 0, reader.ReactCallback()), knsvDiagnosticException);
    // The first 1 differs from 0 and reacts at once, the second is no change. So both the trigger
    // and the direct execution have outlived the refused calls.
    Publish(1.0);
    Publish(1.0);
    EXPECT_EQ(reader.ReactedValues(), (std::vector<double>{1.0}));
}

TEST_F(ReactiveModel, TheExtraCallbackSeesEveryUpdateBeforeTheTriggeredReaction)
{
    reader.AddInput<ReactiveInputPortWithUnconditionalProcessing>(
        0, kUpdateValueChange, kEdgeEither, kExecuteDirect, 0, reader.ReactCallback(),
        reader.ExtraCallback(), kEnvHostSimulation);
    LinkLine();
    Publish(1.0);
    Publish(1.0);
    // The second 1 is no change, so only the extra callback sees it. Its events carry priority 0,
    // those of the direct reaction -2.
    EXPECT_EQ(reader.Reactions(), (std::vector<Reaction>{{"Extra", 0.0, 0, 1.0},
                                                         {"React", 0.0, -2, 1.0},
                                                         {"Extra", 0.0, 0, 1.0}}));
}

TEST_F(ReactiveModel, AGatewayInputRunsItsCallbackAtEveryUpdate)
{
    reader.AddInput<GatewayInportPolicy>(0, reader.ReactCallback());
    LinkLine();
    Publish(2.0);
    Publish(2.0);
    // The repeated 2 reacts as well, so a gateway input doesn't compare values.
    EXPECT_EQ(reader.Reactions(),
              (std::vector<Reaction>{{"React", 0.0, -2, 2.0}, {"React", 0.0, -2, 2.0}}));
}

TEST(ReactivePortVariantTest, FollowsTheEnvironmentExceptOnGateways)
{
    enginetest::TestContext context;
    ReactionBlock block(&context);
    for (ExecEnvironment environment : {0, 1, 2}) {
        // Built on the stack and not filed through AddInput, so each policy is gone before the
        // next one takes port 0.
        ReactiveInportPolicy input(&block, 0, 0, 0, kExecuteDirect, 0, block.ReactCallback(),
                                   environment);
        EXPECT_EQ(dynamic_cast<DesSignalInportEnvKR*>(input.GetPort()) != nullptr,
                  environment == 0);
        EXPECT_EQ(dynamic_cast<SignalInputPortEnvExe*>(input.GetPort()) != nullptr,
                  environment != 0);
    }
    GatewayInportPolicy gateway(&block, 0, block.ReactCallback());
    EXPECT_NE(dynamic_cast<DesSignalInportEnvKR*>(gateway.GetPort()), nullptr);
}

}  // namespace
