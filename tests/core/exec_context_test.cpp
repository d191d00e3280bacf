/*
 * Checks the policies an execution context makes for a block: the lists of the block and subgraph
 * that each one enters, the kind of port it files, and how it behaves once connected. FactoryTest
 * runs a table of factory calls in three environments, while ContextTest covers single factories,
 * mostly in host simulation. Tests that pass values link an output to inputs with Line, call
 * ConnectBlocks and then publish; the value reaches the block's callback through a pending event
 * or at once. A refused call has to throw a diagnostic and leave neither a listed policy nor a
 * port behind.
 */
#include "table_context.h"

#include "core/ControlAlgorithm.h"
#include "core/DesSignalInportEnvKR.h"
#include "core/DesSignalOutportEnvKR.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"
#include "core/RandomNumberGenerator.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalInputPortEnvExe.h"
#include "core/SignalOutputPortEnvExe.h"
#include "framework/HXBlockParams.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace contexttest;
using ::testing::ElementsAre;

namespace {

// A host function-call object that logs the calls reaching its input.
class CalledHost : public KRFcnCallExecBlock {
public:
    // Only the port and task are logged; the middle argument is ignored.
    void runFcnCallAtInputPort(int port, int, int task) override
    {
        calls.push_back("port " + std::to_string(port) + " task " + std::to_string(task));
    }
    std::vector<std::string> calls;
};

// A block whose policies the context makes; its callback logs the value of each event.
class FactoryBlock : public HXExecBlock {
public:
    // The host may be null, as it is for blocks that serve only as value sources in the tests
    // below.
    FactoryBlock(HXExecContext* context, KRExecBlock* host) : HXExecBlock(context, {}, host)
    {
        react_.Set(this, &FactoryBlock::React, "React");
    }
    EventCallback* Callback() { return &react_; }
    std::vector<double> reacted;

private:
    EventResult React(DesEvent* event)
    {
        // The callback owns the event it receives, so it reads the value first and then deletes
        // the event.
        reacted.push_back(event->GetValue());
        delete event;
        return EventResult::Empty();
    }
    EventCallback react_;
};

// Where a made policy is listed.
struct Listing {
    bool input = false;
    bool output = false;
    bool reactive = false;
    bool muted = false;
    bool statistic = false;
    // Comparing all five flags makes a policy that appears in one list too many fail just like one
    // that is missing from a list.
    bool operator==(const Listing&) const = default;
};

enum class Port { None, In, Out };
using Make = std::function<boost::shared_ptr<ControlPolicy>(HXExecContext&, FactoryBlock&)>;

// One factory call on port number 0, with the lists the policy must enter and the side on which a
// port must appear.
struct FactoryCase {
    const char* name;
    Make make;
    Listing listed;
    Port port;
    bool hostVariantAlways;  // the port is the host's whatever the environment
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name in place of
// its raw bytes.
void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

// Each call makes a new accumulator, so no count carries over from one case to another.
boost::shared_ptr<ControlAlgorithm> NewCounter() { return boost::shared_ptr<ControlAlgorithm>(new Counter); }

const std::vector<FactoryCase> kFactories = {
    {"InputFromDialog", [](HXExecContext& c, FactoryBlock& b) {
         // Static, so that the parameters still exist after the lambda has returned, while the
         // policy made from them is in use.
         static struct : HXBlockParams {
             double GetDouble(int i) const override { return 10.0 + i; }
         } params;
         return c.CreateInputFromDialog(&b, &params, 2);
     }, {.input = true}, Port::None, false},
    {"ReactiveInport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateReactiveInport(&b, 0, kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 5, b.Callback());
     }, {.input = true, .reactive = true, .muted = true}, Port::In, false},
    {"ReactiveInportAlwaysActive", [](HXExecContext& c, FactoryBlock& b) {
         // Differs from the plain reactive input only by staying off the mute list, which lets it
         // react during the initial value pass.
         return c.CreateReactiveInportAlwaysActive(&b, 0, kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 5, b.Callback());
     }, {.input = true, .reactive = true}, Port::In, false},
    {"UnlistedReactiveInport", [](HXExecContext& c, FactoryBlock& b) {
         // Still an input policy of the block, but on neither the reactive nor the mute list, so
         // anything that walks those lists passes it by.
         return c.CreateUnlistedReactiveInport(&b, 0, kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 5, b.Callback());
     }, {.input = true}, Port::In, false},
    {"DirectReactiveInport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateDirectReactiveInport(&b, 0, kUpdateSampleTimeHit, b.Callback());
     }, {.input = true}, Port::In, false},
    {"RequestInport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateRequestInport(&b, 0);
     }, {.input = true}, Port::In, false},
    {"RequestOutport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateRequestOutport(&b, 0, b.Callback());
     }, {.output = true}, Port::Out, false},
    {"WrappedRequestOutport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateWrappedRequestOutport(&b, 0, b.Callback());
     }, {.output = true}, Port::Out, false},
    {"UniformRNGInput", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateUniformRNGInput(&b, 7, 0.0, 1.0);
     }, {.input = true}, Port::None, false},
    {"StatisticOutportOn", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateStatisticOutport(&b, 0, NewCounter(), kStatisticOn);
     }, {.output = true, .statistic = true}, Port::Out, false},
    {"StatisticOutportUponStopOrPause", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateStatisticOutport(&b, 0, NewCounter(), kStatisticUponStopOrPause);
     }, {.output = true, .statistic = true}, Port::Out, false},
    {"StatisticOutportOff", [](HXExecContext& c, FactoryBlock& b) {
         // Switched off, the statistic remains an output policy so that the block can go on using
         // it, but it gets no port and stays off the statistic list.
         return c.CreateStatisticOutport(&b, 0, NewCounter(), kStatisticOff);
     }, {.output = true}, Port::None, false},
    {"StatisticOutportModeOutsideTheSwitch", [](HXExecContext& c, FactoryBlock& b) {
         // A mode that matches none of the named ones is treated like kStatisticOff and is not
         // refused.
         return c.CreateStatisticOutport(&b, 0, NewCounter(), 3);
     }, {.output = true}, Port::None, false},
    {"ValueOnLineOutport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateValueOnLineOutport(&b, 0);
     }, {.output = true}, Port::Out, false},
    {"NullOutport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateNullOutport(&b);
     }, {.output = true}, Port::None, false},
    {"FunctionCallOutport", [](HXExecContext& c, FactoryBlock& b) {
         // This and the two gateway factories use the host's port class in all three environments,
         // hence the final true.
         return c.CreateFunctionCallOutport(&b, 0);
     }, {.output = true}, Port::Out, true},
    {"GatewayOutport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateGatewayOutport(&b, 0);
     }, {.output = true}, Port::Out, true},
    {"GatewayInport", [](HXExecContext& c, FactoryBlock& b) {
         return c.CreateGatewayInport(&b, 0, b.Callback());
     }, {.input = true}, Port::In, true},
};

template <class List, class Policy>
bool Has(const List& list, Policy* policy)
{
    return std::find(list.begin(), list.end(), policy) != list.end();
}

class FactoryTest : public ::testing::TestWithParam<std::tuple<FactoryCase, ExecEnvironment>> {
protected:
    // The environment is set while the context is constructed, before the block is filed and any
    // factory is called.
    FactoryTest() : context(std::get<1>(GetParam())) {}

    const FactoryCase& Case() const { return std::get<0>(GetParam()); }
    Listing ListingOf(ControlPolicy* policy) const
    {
        // The values follow the field order of Listing: input, output, reactive, muted, statistic.
        // A reordering there has to be repeated here.
        return {Has(block.GetInputPolicies(), policy), Has(block.GetOutputPolicies(), policy),
                Has(block.GetReactivePorts(), policy), Has(subgraph.GetMuteList(), policy),
                Has(subgraph.GetStatisticList(), policy)};
    }

    TableContext context;
    // Declared before the block, which is constructed with its address.
    CalledHost host;
    HXExecSubgraph subgraph;
    FactoryBlock& block = enginetest::File<FactoryBlock>(subgraph, &context, &host);
};

TEST_P(FactoryTest, PolicyIsListedWhereItsKindBelongs)
{
    boost::shared_ptr<ControlPolicy> policy = Case().make(context, block);
    ASSERT_TRUE(policy);
    EXPECT_EQ(ListingOf(policy.get()), Case().listed);
}

TEST_P(FactoryTest, PortVariantFollowsTheEnvironmentExceptForHostOnlyPolicies)
{
    Case().make(context, block);
    // The host's port classes are expected in host simulation, and elsewhere only for the
    // factories marked as host-only.
    const bool host = Case().hostVariantAlways || context.environment == kEnvHostSimulation;
    DesSignalInport* in = block.GetSignalInport(0);
    DesSignalOutport* out = block.GetSignalOutport(0);
    // Both sides are checked, so a factory that files an extra port in the other direction fails,
    // as does one without a port that files any.
    EXPECT_EQ(in != nullptr, Case().port == Port::In);
    EXPECT_EQ(out != nullptr, Case().port == Port::Out);
    if (in != nullptr) {
        // Checking both classes shows that the port is of the expected variant and not of the
        // other.
        EXPECT_EQ(dynamic_cast<DesSignalInportEnvKR*>(in) != nullptr, host);
        EXPECT_EQ(dynamic_cast<SignalInputPortEnvExe*>(in) != nullptr, !host);
    }
    if (out != nullptr) {
        EXPECT_EQ(dynamic_cast<DesSignalOutportEnvKR*>(out) != nullptr, host);
        EXPECT_EQ(dynamic_cast<SignalOutputPortEnvExe*>(out) != nullptr, !host);
    }
}

TEST_P(FactoryTest, PolicyOutlivesTheCallersShareAsLongAsTheBlock)
{
    // The returned share is gone at the end of this statement. From here the raw pointer is valid
    // only because the block keeps a share of its own.
    ControlPolicy* made = Case().make(context, block).get();
    EXPECT_EQ(ListingOf(made), Case().listed);
    block.ConnectPorts();  // reaches every listed policy
}

// Eighteen factories in three environments give 54 runs of each test above.
INSTANTIATE_TEST_SUITE_P(
    Factories, FactoryTest,
    ::testing::Combine(::testing::ValuesIn(kFactories),
                       ::testing::Values(kEnvHostSimulation, kEnvGeneratedExecutable,
                                         kEnvGeneratedExecutableAlias)),
    [](const auto& info) {
        // The environment's number is part of the name because GoogleTest requires unique names,
        // and each factory occurs three times.
        return std::string(std::get<0>(info.param).name) + "InEnvironment" +
               std::to_string(std::get<1>(info.param));
    });

// Fixture for single factories in host simulation.
class ContextTest : public ::testing::Test {
protected:
    // Sums the five lists that Listing tells apart, so zero means that no policy was entered
    // anywhere.
    std::size_t Listed() const
    {
        return block.GetInputPolicies().size() + block.GetOutputPolicies().size() +
               block.GetReactivePorts().size() + subgraph.GetMuteList().size() +
               subgraph.GetStatisticList().size();
    }
    // Runs make, which has to throw a diagnostic with the given identifier. Any other exception
    // type passes through and fails the test in GoogleTest. The checks afterwards expect empty
    // lists and no port 0, so this helper only works while the test has not yet made a policy
    // successfully.
    void ExpectRefused(const std::function<void()>& make, const std::string& identifier)
    {
        try {
            make();
            // Recorded without leaving the function, so the checks for leftovers below still run.
            ADD_FAILURE() << "made a policy instead of refusing with " << identifier;
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), identifier);
        }
        EXPECT_EQ(Listed(), 0u);
        EXPECT_EQ(block.GetSignalInport(0), nullptr);
        EXPECT_EQ(block.GetSignalOutport(0), nullptr);
    }

    TableContext context;
    CalledHost host;
    HXExecSubgraph subgraph;
    FactoryBlock& block = enginetest::File<FactoryBlock>(subgraph, &context, &host);
};

struct RefusedCase {
    const char* name;
    int updateType;
    int edge;
    int executionType;
    const char* identifier;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Combines the fixture's blocks with a parameter; WithParamInterface is needed because ContextTest
// is already a Test.
class RefusedReactiveCodeTest : public ContextTest,
                                public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedReactiveCodeTest, EveryReactiveFactoryRefusesTheCodeAndFilesNothing)
{
    const RefusedCase& c = GetParam();
    // The three calls share one block. Each can start from empty lists only because the refusal
    // before it left nothing behind.
    ExpectRefused([&] { context.CreateReactiveInport(&block, 0, c.updateType, c.edge, c.executionType, 1, block.Callback()); }, c.identifier);
    ExpectRefused([&] { context.CreateReactiveInportAlwaysActive(&block, 0, c.updateType, c.edge, c.executionType, 1, block.Callback()); }, c.identifier);
    ExpectRefused([&] { context.CreateUnlistedReactiveInport(&block, 0, c.updateType, c.edge, c.executionType, 1, block.Callback()); }, c.identifier);
}

// Each row puts a single code out of range. A bad edge is reported under the update type's
// identifier, not one of its own, and is tried with two different update types.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedReactiveCodeTest,
    ::testing::Values(RefusedCase{"UpdateTypeAboveTheTable", 5, 0, 0, "Halvex:InvalidUpdateType"},
                      RefusedCase{"UpdateTypeBelowTheTable", -2, 0, 0, "Halvex:InvalidUpdateType"},
                      RefusedCase{"TriggerEdgeOutsideTheTable", 1, 3, 0, "Halvex:InvalidUpdateType"},
                      RefusedCase{"ValueChangeEdgeNegative", 2, -1, 0, "Halvex:InvalidUpdateType"},
                      RefusedCase{"ExecutionTypeAboveTheTable", 0, 0, 3, "Halvex:InvalidExecutionType"},
                      RefusedCase{"ExecutionTypeNegative", 0, 0, -1, "Halvex:InvalidExecutionType"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContextTest, PortFactoriesRefuseAnEnvironmentWithoutPortVariants)
{
    // Changed after the block was filed, which works because the factories look at the environment
    // on each call.
    context.environment = 3;
    ExpectRefused([&] { context.CreateReactiveInport(&block, 0, 0, 0, 0, 1, block.Callback()); }, "Halvex:UnknownExecEnvironment");
    ExpectRefused([&] { context.CreateRequestInport(&block, 0); }, "Halvex:UnknownExecEnvironment");
    ExpectRefused([&] { context.CreateRequestOutport(&block, 0, block.Callback()); }, "Halvex:UnknownExecEnvironment");
    ExpectRefused([&] { context.CreateStatisticOutport(&block, 0, NewCounter(), kStatisticOn); }, "Halvex:UnknownExecEnvironment");
    ExpectRefused([&] { context.CreateValueOnLineOutport(&block, 0); }, "Halvex:UnknownExecEnvironment");
}

TEST_F(ContextTest, StatisticPortWithoutAccumulatorIsRefused)
{
    // The empty braces pass a null accumulator. This is refused only in the modes that publish
    // through a port; kStatisticOff accepts it, as a later test shows.
    ExpectRefused([&] { context.CreateStatisticOutport(&block, 0, {}, kStatisticOn); }, "Halvex:MissingStatisticAlgorithm");
    ExpectRefused([&] { context.CreateStatisticOutport(&block, 0, {}, kStatisticUponStopOrPause); }, "Halvex:MissingStatisticAlgorithm");
}

TEST_F(ContextTest, RandomInputWithoutGeneratorIsRefused)
{
    // The empty braces stand for a null generator, which is refused when the input is made and not
    // at the first draw.
    ExpectRefused([&] { context.CreateRNGInput(&block, {}); }, "Halvex:MissingRandomNumberGenerator");
}

TEST_F(ContextTest, ListedPoliciesOfABlockOutsideASubgraphAreRefused)
{
    // Without a subgraph there is no mute list or statistic list to enter, so both factories have
    // to refuse.
    block.SetSubgraph(nullptr);
    ExpectRefused([&] { context.CreateReactiveInport(&block, 0, 0, 0, 0, 1, block.Callback()); }, "Halvex:BlockNotInSubgraph");
    ExpectRefused([&] { context.CreateStatisticOutport(&block, 0, NewCounter(), kStatisticOn); }, "Halvex:BlockNotInSubgraph");
    // Puts the block back where the fixture filed it, before the fixture is torn down.
    block.SetSubgraph(&subgraph);
}

TEST_F(ContextTest, PortlessStatisticKeepsFeedingTheBlocksAccumulator)
{
    auto counter = NewCounter();
    auto off = context.CreateStatisticOutport(&block, 0, counter, kStatisticOff);
    // Increment returns the new count. The policy and the test share one accumulator, so the
    // counter itself also reads 2 afterwards.
    EXPECT_EQ(off->Increment(), 1.0);
    EXPECT_EQ(off->Increment(), 2.0);
    EXPECT_EQ(off->GetValue(false), 2.0);
    EXPECT_EQ(counter->GetValue(), 2.0);
    // Publishing without a port is allowed and yields an empty result.
    EXPECT_TRUE(off->Publish().empty());

    auto none = context.CreateStatisticOutport(&block, 1, {}, kStatisticOff);
    EXPECT_EQ(none->Increment(), 0.0);  // a NullAlgorithm counts nothing
    EXPECT_EQ(none->GetValue(false), 0.0);
}

TEST_F(ContextTest, StatisticPortPublishesItsAccumulatorInTheInitialValuePass)
{
    auto counter = NewCounter();
    // Counted before the policy exists, so the published 1 shows that the accumulator's present
    // value is taken over and not reset.
    counter->Increment();
    auto on = context.CreateStatisticOutport(&block, 0, counter, kStatisticUponStopOrPause);
    subgraph.ConnectBlocks();
    subgraph.ComputeInitialValues();
    EXPECT_EQ(context.OutputBuffer(&block, 0), 1.0);
    // The pass also empties the statistic list, so a policy is not found there a second time.
    EXPECT_TRUE(subgraph.GetStatisticList().empty());
}

TEST_F(ContextTest, OnlyAMutedReactivePortIsQuietDuringTheInitialValuePass)
{
    FactoryBlock& source = enginetest::File<FactoryBlock>(subgraph, &context, nullptr);
    // A State accumulator lets the test choose the published value directly, turning the statistic
    // output into a signal source.
    auto line = context.CreateStatisticOutport(&source, 0, boost::shared_ptr<ControlAlgorithm>(new State), kStatisticOn);
    // One output feeds both inputs, so the muted and the active port receive the same value in the
    // same pass.
    context.Line(&source, 0, &block, 0);
    context.Line(&source, 0, &block, 1);
    auto muted = context.CreateReactiveInport(&block, 0, kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 1, block.Callback());
    auto active = context.CreateReactiveInportAlwaysActive(&block, 1, kUpdateValueChange, kEdgeEither, kExecuteAtPriority, 1, block.Callback());
    subgraph.ConnectBlocks();

    line->SetState(4.0);
    subgraph.ComputeInitialValues();  // publishes 4 to both inputs
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 1u);  // the active port's reaction
    // The muted port takes in the value without reacting. Previous and current are both 4, so
    // publishing 4 again later is no change for it either.
    EXPECT_EQ(muted->GetPreviousValue(), 4.0);
    EXPECT_EQ(muted->GetCurrentValue(), 4.0);

    line->Publish();  // unchanged: no event for a value-change trigger
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 1u);
    // The active port's event is due at time 0, so running up to 0.0 is enough. The single 4 shows
    // that neither the muted port nor the second publication caused a reaction.
    subgraph.RunEventsUntil(0.0);
    EXPECT_THAT(block.reacted, ElementsAre(4.0));
}

TEST_F(ContextTest, DirectReactivePortRunsEveryUpdateAtOnce)
{
    FactoryBlock& source = enginetest::File<FactoryBlock>(subgraph, &context, nullptr);
    auto line = context.CreateStatisticOutport(&source, 0, boost::shared_ptr<ControlAlgorithm>(new State), kStatisticOn);
    context.Line(&source, 0, &block, 0);
    // The returned share is dropped at once; the block keeps the policy alive for the updates
    // below.
    context.CreateDirectReactiveInport(&block, 0, kUpdateSampleTimeHit, block.Callback());
    subgraph.ConnectBlocks();
    // The repeated 3 must react as well, because this update type responds to each publication and
    // not only to a changed value. The callback runs inside Publish, so no event is left pending.
    for (double value : {3.0, 3.0, -1.0}) {
        line->SetState(value);
        line->Publish();
    }
    EXPECT_THAT(block.reacted, ElementsAre(3.0, 3.0, -1.0));
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
}

TEST_F(ContextTest, RandomInputsDrawWhatTheirGeneratorDraws)
{
    auto uniform = context.CreateUniformRNGInput(&block, 11, 2.0, 4.0);
    auto discrete = context.CreateDiscreteUniformRNGInput(&block, 12, 1.0, 4.0, 4);
    auto exponential = context.CreateExponentialRNGInput(&block, 13, 0.5);
    // These generators get the same seeds and parameters as the inputs. Equal seeds give equal
    // sequences, so the draws can be compared exactly, without a tolerance.
    RNGUniformContinuous sameUniform(11, 2.0, 4.0);
    RNGUniformDiscrete sameDiscrete(12, 1.0, 4.0, 4.0);
    RNGExponential sameExponential(13, 0.5);
    block.ConnectPorts();
    sameDiscrete.Reset();
    // Several draws are compared, as a single match would not show that an input advances its
    // generator by one draw per read.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(uniform->GetValue(false), sameUniform.Draw());
        EXPECT_EQ(discrete->GetValue(false), sameDiscrete.Draw());
        EXPECT_EQ(exponential->GetValue(false), sameExponential.Draw());
    }
}

TEST_F(ContextTest, FunctionCallOutputCallsTheHostAtTheGraphicalOutputWithoutATask)
{
    // Output 1 leads to input 4 of the same host, so the log must show port 4 and not the number
    // of the output.
    host.connectFcnCallAtOutputPort(1, host, 4);
    // Even in a generated executable the call goes to the host object, as this output does not
    // depend on the environment.
    context.environment = kEnvGeneratedExecutable;
    auto call = context.CreateFunctionCallOutport(&block, 1);
    call->Publish();
    EXPECT_THAT(host.calls, ElementsAre("port 4 task -1"));
}

TEST_F(ContextTest, FunctionCallOutputNeedsAFunctionCallHost)
{
    // A host of the base class has no function-call interface, so the output has nothing to call.
    // The check is written out here because ExpectRefused looks at the fixture's block and not at
    // this one.
    KRExecBlock plainHost;
    FactoryBlock& plain = enginetest::File<FactoryBlock>(subgraph, &context, &plainHost);
    try {
        context.CreateFunctionCallOutport(&plain, 0);
        ADD_FAILURE() << "made a function-call output without a function-call host";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:NoFunctionCallHost");
    }
    // The refusal must also leave the block without an output policy that could be published
    // later.
    EXPECT_TRUE(plain.GetOutputPolicies().empty());
}

TEST_F(ContextTest, BaseBuildsNoParameterSets)
{
    // The result is null even when strings are supplied, so a caller has to be ready for a missing
    // parameter set.
    EXPECT_EQ(context.CreateBlockParamsFromStrings(nullptr, {"1", "2"}), nullptr);
    EXPECT_EQ(context.CreateBlockParamsFromDialog(nullptr, nullptr), nullptr);
}

}  // namespace
