/*
 * Drives port policies through a small host model in which a source block and a reader block share
 * one line. Tests that pass a value first add their policies, then link the blocks, then set,
 * publish or pull. What happened is read back from the line's buffer, from the values an input
 * logged and from the source's request counter. The remaining tests look at construction: which
 * port variant is made, where it is filed, and what is left behind when a policy is refused.
 */
#include "policy_test_support.h"

#include "core/DesSignalOutport.h"
#include "core/DesSignalOutportEnvKR.h"
#include "core/InputFromPort.h"
#include "core/OutputToPort.h"
#include "core/SignalOutputPortEnvExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace policytest;

namespace {

// Each call makes a State of its own, so two outputs never share an accumulated value.
boost::shared_ptr<ControlAlgorithm> NewState()
{
    return boost::shared_ptr<ControlAlgorithm>(new State);
}

// Counts the updates that reach its port and the values it saw.
class CountingInput : public InputFromPort {
public:
    using InputFromPort::InputFromPort;
    // Stores the value and not the pointer, since the buffer behind it can be overwritten after
    // the update.
    EventResult OnInputUpdate(const double* value, int) override
    {
        seen.push_back(*value);
        return EventResult::Empty();
    }
    std::vector<double> seen;
};

// Member order matters: line has to exist before the two hosts are made around it. Linking is left
// to the tests, so that they can add their policies first.
class PortPolicyTest : public ::testing::Test, protected HostModel {
protected:
    double* line = NewLine();
    ReactionBlock& source = AddBlock(Host({}, {line}));
    ReactionBlock& reader = AddBlock(Host({line}, {}));

    void LinkLine()
    {
        context.Line(&source, 0, &reader, 0);
        Link();
    }
};

// The two policies are default member initializers, so they are built before the constructor body
// runs, although they stand below it. That is why the body can already hand out request and link
// the line.
class RequestPortTest : public PortPolicyTest {
protected:
    RequestPortTest()
    {
        source.AnswerRequestsThrough(&request);
        LinkLine();
    }

    RequestOutportPolicy& request = source.AddOutput<RequestOutportPolicy>(
        0, source.RequestCallback(), kEnvHostSimulation);
    RequestInportPolicy& pull = reader.AddInput<RequestInportPolicy>(0, kEnvHostSimulation);
};

// Nothing has been pulled yet, so even a read without release runs the source's request callback,
// which stores 1 through request.
TEST_F(RequestPortTest, TheFirstReadPullsEvenWithoutRelease)
{
    EXPECT_EQ(pull.GetValue(false), 1.0);
    EXPECT_EQ(source.Requests(), 1);
}

TEST_F(RequestPortTest, ReadsWithoutReleaseKeepThePulledValue)
{
    EXPECT_EQ(pull.GetValue(false), 1.0);
    EXPECT_EQ(pull.GetValue(false), 1.0);
    EXPECT_EQ(source.Requests(), 1);
}

TEST_F(RequestPortTest, AReadWithReleaseLetsTheNextReadPullAnew)
{
    // The first read pulls 1 and releases it, the second pulls 2 and releases it, the third pulls
    // 3 and keeps it. The fourth therefore returns the kept 3, which makes three requests for four
    // reads. Its own release would only show in a fifth read.
    EXPECT_EQ(pull.GetValue(true), 1.0);
    EXPECT_EQ(pull.GetValue(true), 2.0);
    EXPECT_EQ(pull.GetValue(false), 3.0);
    EXPECT_EQ(pull.GetValue(true), 3.0);
    EXPECT_EQ(source.Requests(), 3);
    EXPECT_TRUE(pull.IsRequestPort());
}

TEST_F(PortPolicyTest, SetValueOnARequestOutputNotifiesNobodyUntilPublish)
{
    RequestOutportPolicy& request = source.AddOutput<RequestOutportPolicy>(
        0, source.RequestCallback(), kEnvHostSimulation);
    CountingInput& input = reader.AddInput<CountingInput>(0, kEnvHostSimulation);
    LinkLine();
    request.SetValue(6.0);
    EXPECT_EQ(*line, 6.0);
    EXPECT_TRUE(input.seen.empty());
    // An empty log could also mean a notification still waiting in the event queue; this rules
    // that out.
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
    request.Publish();
    EXPECT_EQ(input.seen, (std::vector<double>{6.0}));
}

TEST_F(PortPolicyTest, PublishingAStatisticWritesTheLineAndNotifiesOnce)
{
    BlockStatisticOutportPolicy& output =
        source.AddOutput<BlockStatisticOutportPolicy>(0, NewState(), kEnvHostSimulation);
    CountingInput& input = reader.AddInput<CountingInput>(0, kEnvHostSimulation);
    LinkLine();
    output.SetState(3.5);
    EXPECT_EQ(*line, 0.0);  // changing the statistic writes no port
    output.Publish();
    EXPECT_EQ(*line, 3.5);
    EXPECT_EQ(input.seen, (std::vector<double>{3.5}));
    EXPECT_EQ(input.GetValue(false), 3.5);
}

TEST_F(PortPolicyTest, AGatewayOutputPublishesWhatItSampledFromItsBuffer)
{
    GatewayOutportPolicy& output = source.AddOutput<GatewayOutportPolicy>(0);
    CountingInput& input = reader.AddInput<CountingInput>(0, kEnvHostSimulation);
    LinkLine();
    *line = 8.0;  // latched by the gateway
    output.SampleLine();
    *line = 0.0;
    // The line is back at 0 by now, so the 8 that arrives can only come from the earlier
    // SampleLine.
    output.Publish();
    EXPECT_EQ(input.seen, (std::vector<double>{8.0}));
}

TEST_F(PortPolicyTest, AStatisticPortWithoutAccumulatorIsRefusedBeforeItsPortIsMade)
{
    EXPECT_THROW(source.AddOutput<BlockStatisticOutportPolicy>(
                     0, boost::shared_ptr<ControlAlgorithm>(), kEnvHostSimulation),
                 knsvDiagnosticException);
    // The throw must leave slot 0 empty, or the block would list a port whose policy was never
    // completed.
    EXPECT_EQ(source.GetSignalOutport(0), nullptr);
}

TEST_F(PortPolicyTest, AnUnknownEnvironmentIsRefused)
{
    // The codes used elsewhere here run from 0 to 2; 3 and -1 lie just outside either end.
    EXPECT_THROW(reader.AddInput<InputFromPort>(0, 3), knsvDiagnosticException);
    EXPECT_THROW(source.AddOutput<OutputToPort>(0, NewState(), -1), knsvDiagnosticException);
}

TEST_F(PortPolicyTest, OutputPortsFollowTheEnvironmentExceptOnGateways)
{
    // A new block for each environment lets every policy take port 0. Both casts are checked, so a
    // port of neither variant, or of the wrong one, is caught.
    for (ExecEnvironment environment : {0, 1, 2}) {
        ReactionBlock& block = AddBlock(nullptr);
        DesSignalOutport* port =
            block.AddOutput<RequestOutportPolicy>(0, block.RequestCallback(), environment)
                .GetPort();
        EXPECT_EQ(dynamic_cast<DesSignalOutportEnvKR*>(port) != nullptr, environment == 0);
        EXPECT_EQ(dynamic_cast<SignalOutputPortEnvExe*>(port) != nullptr, environment != 0);
    }
    // The gateway policy takes no environment argument and gets the variant that the others get
    // for environment 0.
    EXPECT_NE(dynamic_cast<DesSignalOutportEnvKR*>(
                  source.AddOutput<GatewayOutportPolicy>(0).GetPort()),
              nullptr);
}

TEST_F(PortPolicyTest, PortsAreFiledUnderTheirGraphicalIndexAndNamed)
{
    InputFromPort& input = reader.AddInput<InputFromPort>(0, kEnvHostSimulation);
    OutputToPort& output = source.AddOutput<OutputToPort>(0, NewState(), kEnvHostSimulation);
    EXPECT_EQ(reader.GetSignalInport(0), input.GetPort());
    EXPECT_EQ(source.GetSignalOutport(0), output.GetPort());
    EXPECT_EQ(input.GetPort()->GetName(), "in");
    EXPECT_EQ(output.GetPort()->GetName(), "out");
    EXPECT_EQ(input.GetPort()->GetOwner(), &reader);
}

TEST_F(PortPolicyTest, HiddenPortsAreNeitherFiledNorGivenAHostBuffer)
{
    *line = 5.0;
    context.Hide(&reader, 0);
    context.Hide(&source, 0);
    InputFromPort& input = reader.AddInput<InputFromPort>(0, kEnvHostSimulation);
    BlockStatisticOutportPolicy& output =
        source.AddOutput<BlockStatisticOutportPolicy>(0, NewState(), kEnvHostSimulation);
    LinkLine();
    EXPECT_EQ(input.GetPort()->GetNumber(), -1);
    // The number -1 marks a port as hidden and is no index: looking it up finds nothing.
    EXPECT_EQ(reader.GetSignalInport(-1), nullptr);
    EXPECT_EQ(source.GetSignalOutport(-1), nullptr);
    EXPECT_TRUE(context.askedInputs.empty());
    EXPECT_TRUE(context.askedOutputs.empty());
    EXPECT_EQ(input.GetPort()->GetBoundPolicy(), &input);
    // The line holds 5, so reading 0 shows that the hidden input isn't connected to it. The output
    // below likewise keeps its 2 to itself.
    EXPECT_EQ(input.GetValue(false), 0.0);
    output.SetState(2.0);
    output.Publish();
    EXPECT_EQ(*line, 5.0);  // the host's line is untouched
    EXPECT_EQ(output.GetValue(false), 2.0);
}

TEST_F(PortPolicyTest, ConnectingBindsTheShownPortToTheHostBuffer)
{
    InputFromPort& input = reader.AddInput<InputFromPort>(0, kEnvHostSimulation);
    LinkLine();
    EXPECT_EQ(context.askedInputs, (std::vector<int>{0}));
    EXPECT_EQ(input.GetPort()->GetBuffer(), line);
    EXPECT_EQ(input.GetPort()->GetBoundPolicy(), &input);
}

// Logs the host function calls that reach it into a shared log.
class FcnCallDestination : public KrFcnCallExecInfo {
public:
    explicit FcnCallDestination(std::vector<std::string>& log) : log_(log) {}
    void runFcnCallAtInputPort(int port, int, int task) override
    {
        log_.push_back("host " + std::to_string(port) + " task " + std::to_string(task));
    }

private:
    std::vector<std::string>& log_;
};

// Writes to the same log as FcnCallDestination, because the order of the two calls is what the
// test is about and separate logs could not show it.
class LoggingInput : public InputFromPort {
public:
    LoggingInput(HXExecBlock* owner, int logicalIndex, std::vector<std::string>& log)
        : InputFromPort(owner, logicalIndex, kEnvHostSimulation), log_(log)
    {
    }
    EventResult OnInputUpdate(const double* value, int) override
    {
        log_.push_back("discrete " + std::to_string(*value));
        return EventResult::Empty();
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(PortPolicyTest, AFunctionCallRunsTheHostCallBeforeTheDiscreteTrigger)
{
    std::vector<std::string> log;
    KRFcnCallExecBlock fcnHost;
    double* fcnLine = NewLine(4.0);
    Wire(fcnHost, {}, {fcnLine});
    FcnCallDestination destination(log);
    // Joins the host's output 1 to input 3 of the destination. The policy below is built with
    // output 1 and task 7, which gives the entry "host 3 task 7".
    fcnHost.connectFcnCallAtOutputPort(1, destination, 3);
    ReactionBlock& caller = AddBlock(&fcnHost);
    ReactionBlock& listener = AddBlock(Host({fcnLine}, {}));
    FunctionCallOutportPolicy& call = caller.AddOutput<FunctionCallOutportPolicy>(0, 1, 7);
    listener.AddInput<LoggingInput>(0, log);
    context.Line(&caller, 0, &listener, 0);
    Link();
    call.Publish();
    // The expected text is built with the same to_string call as the logged one, so the number of
    // decimals agrees. The listener sees 0 although the line holds 4, since a function call
    // carries no value.
    EXPECT_EQ(log, (std::vector<std::string>{"host 3 task 7", "discrete " + std::to_string(0.0)}));
    EXPECT_EQ(*fcnLine, 4.0);  // a trigger writes no value
}

TEST_F(PortPolicyTest, AFunctionCallOutputNeedsAFunctionCallHost)
{
    EXPECT_THROW(source.AddOutput<FunctionCallOutportPolicy>(0, 0, 0), knsvDiagnosticException);
    EXPECT_EQ(source.GetSignalOutport(0), nullptr);
}

}  // namespace
