/*
 * Links producer and listener blocks through signal ports and checks how updates, requests and
 * buffers travel between them. The fixtures file blocks, then Link makes their policies and
 * connects the ports; only after that can a test publish or pull. In the host model an update goes
 * along the lines straight to the listeners' policies, while in the run-time model a notifier
 * copies output to input and calls the reader. What listeners receive collects in one shared log.
 * The remaining tests drive ports, the port factories and block filing without a model.
 */
#include "signal_test_support.h"

#include "core/DesSignalInportEnvKR.h"
#include "core/DesSignalOutportEnvKR.h"
#include "core/SignalInputPortEnvExe.h"
#include "core/SignalOutputPortEnvExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace signaltest;

namespace {

// Counts the updates that reach it, standing in for another policy bound to the same port.
class CountingInput : public InputControlPolicy {
public:
    EventResult OnInputUpdate(const double*, int) override
    {
        ++updates;
        return EventResult::Empty();
    }
    int updates = 0;
};

void ExpectRaises(const std::function<void()>& call, const std::string& identifier)
{
    try {
        call();
        ADD_FAILURE() << "expected " << identifier;
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), identifier);
    }
}

// Blocks are filed, then create their policies and are connected, as at link time.
template <class Context>
class SignalModel : public ::testing::Test {
protected:
    // Keeps the order of filing in blocks_, which is also the order in which Link creates the
    // policies. Call it before Link: a block added later would get no policies, and so no ports.
    template <class Block, class... Args>
    Block& Add(Args&&... args)
    {
        Block& block = enginetest::File<Block>(subgraph, &context, std::forward<Args>(args)...);
        blocks_.push_back(&block);
        return block;
    }
    void Link()
    {
        // All blocks get their policies before the first connect, because the host context finds
        // the far end of a line with GetSignalInport or GetSignalOutport. A port not yet filed
        // would not be found there, and its line would be left out of the peers.
        for (HXExecBlock* block : blocks_)
            block->CreatePolicies(nullptr);
        subgraph.ConnectBlocks();
    }

    Context context;
    SeenLog seen;
    HXExecSubgraph subgraph;

private:
    std::vector<HXExecBlock*> blocks_;  // filed, in order
};

class HostSignalTest : public SignalModel<HostSignalContext>, protected HostLines {
protected:
    ProducerBlock& AddProducer(std::vector<double*> outputs, double first = 0.0)
    {
        return Add<ProducerBlock>(Host({}, outputs), kEnvHostSimulation,
                                  static_cast<int>(outputs.size()), first);
    }
    ListenerBlock& AddListener(std::vector<double*> inputs, std::string name)
    {
        return Add<ListenerBlock>(Host(inputs, {}), kEnvHostSimulation,
                                  static_cast<int>(inputs.size()), std::move(name), seen);
    }
};

TEST_F(HostSignalTest, PublishedValueReachesEveryDestinationInLineOrder)
{
    double* line = NewLine();
    ProducerBlock& producer = AddProducer({line});
    ListenerBlock& a = AddListener({line}, "a");
    ListenerBlock& b = AddListener({NewLine(), line}, "b");
    // The line to b is drawn first although a was filed first, so the expected order can only come
    // from the lines.
    context.Line(&producer, 0, &b, 1);
    context.Line(&producer, 0, &a, 0);
    Link();

    producer.Publish(0, 4.5);

    EXPECT_EQ(*line, 4.5);
    // Each entry holds input, value, buffer and port. The buffer already shows 4.5 because the
    // line's double is written before the listeners are told.
    EXPECT_THAT(seen, ElementsAre(Seen{"b.1", 4.5, 4.5, 1}, Seen{"a.0", 4.5, 4.5, 0}));
}

TEST_F(HostSignalTest, PublishWithoutDestinationsOnlyWritesTheBuffer)
{
    double* line = NewLine();
    ProducerBlock& producer = AddProducer({line});
    Link();

    producer.Publish(0, 2.0);

    EXPECT_EQ(*line, 2.0);
    // A port counts as connected once ConnectToPorts has run, even with an empty list of peers.
    EXPECT_TRUE(producer.Out(0).IsConnected());
    EXPECT_EQ(producer.Out(0).GetNumPeers(), 0u);
}

TEST_F(HostSignalTest, TriggerUpdatesEveryDestinationWithZeroAndKeepsTheBuffer)
{
    double* line = NewLine();
    ProducerBlock& producer = AddProducer({line});
    for (const char* name : {"a", "b", "c"})
        context.Line(&producer, 0, &AddListener({line}, name), 0);
    Link();
    producer.Publish(0, 7.0);
    seen.clear();

    producer.Out(0).Trigger();

    // Trigger passes a value of 0.0 but leaves 7.0 in the shared buffer, so each entry shows the
    // two side by side.
    EXPECT_EQ(producer.Out(0).GetBufferValue(), 7.0);
    EXPECT_THAT(seen, ElementsAre(Seen{"a.0", 0.0, 7.0, 0}, Seen{"b.0", 0.0, 7.0, 0},
                                  Seen{"c.0", 0.0, 7.0, 0}));
}

TEST_F(HostSignalTest, RequestIsAnsweredByTheFirstSourceOnly)
{
    double* line = NewLine();
    ProducerBlock& first = AddProducer({NewLine(), line}, 10.0);
    ProducerBlock& second = AddProducer({NewLine()}, 20.0);
    ListenerBlock& reader = AddListener({line}, "r");
    context.Line(&first, 1, &reader, 0);
    context.Line(&second, 0, &reader, 0);
    Link();

    EXPECT_TRUE(reader.In(0).IsRequestPort());
    const EventResult answer = reader.Pull(0);

    EXPECT_TRUE(answer.valid);
    EXPECT_EQ(answer.value, 10.0);
    EXPECT_EQ(reader.In(0).GetBufferValue(), 10.0);  // the source stored it on the line
    EXPECT_THAT(first.Asked(), ElementsAre(1));
    EXPECT_THAT(second.Asked(), IsEmpty());
}

TEST_F(HostSignalTest, RequestWithoutSourceIsEmpty)
{
    ListenerBlock& reader = AddListener({NewLine()}, "r");
    Link();

    EXPECT_TRUE(reader.In(0).IsConnected());
    EXPECT_FALSE(reader.Pull(0).valid);
}

TEST_F(HostSignalTest, RebindingRoutesTheNextUpdateToTheNewPolicy)
{
    double* line = NewLine();
    ProducerBlock& producer = AddProducer({line});
    ListenerBlock& listener = AddListener({line}, "l");
    context.Line(&producer, 0, &listener, 0);
    Link();
    InputControlPolicy* bound = listener.In(0).GetBoundPolicy();
    CountingInput muted;

    // SetPolicy changes who receives updates while the line stays connected: 1.0 goes to muted and
    // never reaches the log, 2.0 goes to the restored policy. Putting the old policy back also
    // matters because muted is a local that ends with the test body.
    listener.In(0).SetPolicy(&muted);
    producer.Publish(0, 1.0);
    listener.In(0).SetPolicy(bound);
    producer.Publish(0, 2.0);

    EXPECT_EQ(muted.updates, 1);
    EXPECT_THAT(seen, ElementsAre(Seen{"l.0", 2.0, 2.0, 0}));
}

TEST_F(HostSignalTest, HiddenPortIsNeitherFiledNorConnected)
{
    ListenerBlock& listener = AddListener({NewLine(), NewLine()}, "l");
    // Must come before Link, since the policies file their ports, and so settle their numbers,
    // while Link creates them.
    context.Hide(&listener, 1);
    Link();

    EXPECT_EQ(listener.GetSignalInport(0), &listener.In(0));
    EXPECT_EQ(listener.In(1).GetNumber(), -1);
    EXPECT_EQ(listener.GetSignalInport(-1), nullptr);
    // The context counts calls before it looks at the port, so 1 means that the hidden port's
    // connect never came this far.
    EXPECT_EQ(context.SignalConnections(), 1);
    EXPECT_FALSE(listener.In(1).IsConnected());
}

TEST_F(HostSignalTest, PeerReachedThroughTwoPortsIsListedOnceWithThePortMetFirst)
{
    ProducerBlock& producer = AddProducer({NewLine(), NewLine()});
    ListenerBlock& listener = AddListener({NewLine(), NewLine()}, "l");
    context.Line(&producer, 1, &listener, 0);
    context.Line(&producer, 0, &listener, 0);
    context.Line(&producer, 0, &listener, 1);
    Link();

    using Peers = std::map<HXExecBlock*, int>;
    // Each map is keyed by block and has room for one port per peer. Input 0 meets producer output
    // 1 first, as that line was drawn first, and output 0 adds nothing; input 1 meets output 0.
    EXPECT_THAT(listener.GetSignalInportConnections(),
                ElementsAre(Peers{{&producer, 1}}, Peers{{&producer, 0}}));
    EXPECT_THAT(producer.GetSignalOutportConnections(),
                ElementsAre(Peers{{&listener, 0}}, Peers{{&listener, 0}}));
}

// The generated code's storage of one output and the input it feeds. Its notifier carries
// the output to the input and tells the reading port, as the run-time interface does.
struct GeneratedCode {
    double out = 0.0;
    double in = 0.0;
    int notified = 0;
    DesSignalInport* reader = nullptr;

    // The notifier is a plain function without arguments, so it finds the storage through this
    // pointer, which must be set before an output with a notifier is updated.
    static inline GeneratedCode* running = nullptr;
    static void Notify()
    {
        ++running->notified;
        // Copied before the reader is told, so that a policy looking at its port's buffer during
        // the update sees the new value.
        running->in = running->out;
        if (running->reader != nullptr)
            running->reader->Update(&running->in);
    }
};

class RunTimeSignalTest : public SignalModel<RunTimeSignalContext> {
protected:
    void SetUp() override { GeneratedCode::running = &code; }
    // The storage is a member of the fixture, so the static pointer must not outlive it into the
    // next test.
    void TearDown() override { GeneratedCode::running = nullptr; }

    ProducerBlock& AddProducer(double handle, double first = 0.0)
    {
        // No host object is given, since buffers come from the registered records. The handle is
        // half of the key those are found by, so it must be set before Link.
        auto& block = Add<ProducerBlock>(nullptr, kEnvGeneratedExecutable, 1, first);
        block.SetHandle(handle);
        return block;
    }
    ListenerBlock& AddListener(double handle)
    {
        auto& block = Add<ListenerBlock>(nullptr, kEnvGeneratedExecutable, 1, "l", seen);
        block.SetHandle(handle);
        return block;
    }

    GeneratedCode code;
};

TEST_F(RunTimeSignalTest, PublishedValueGoesThroughTheGeneratedCodeToTheReader)
{
    ProducerBlock& producer = AddProducer(1.0);
    ListenerBlock& listener = AddListener(2.0);
    context.RegisterOutput({1.0, 0, &code.out, &GeneratedCode::Notify});
    context.RegisterInput({2.0, 0, &code.in, nullptr});
    Link();
    // The port exists only once Link has made the listener's policy, so the reader can't be set
    // earlier.
    code.reader = &listener.In(0);

    producer.Publish(0, 3.5);

    EXPECT_EQ(producer.Out(0).GetBuffer(), &code.out);
    EXPECT_EQ(code.in, 3.5);
    EXPECT_EQ(code.notified, 1);
    EXPECT_THAT(seen, ElementsAre(Seen{"l.0", 3.5, 3.5, 0}));
}

TEST_F(RunTimeSignalTest, InputRequestIsAnsweredFromItsBufferWithoutAskingTheSource)
{
    ProducerBlock& producer = AddProducer(1.0);
    ListenerBlock& listener = AddListener(2.0);
    context.RegisterOutput({1.0, 0, &code.out, &GeneratedCode::Notify});
    context.RegisterInput({2.0, 0, &code.in, nullptr});
    Link();
    // Written straight into the input's storage, so 6.25 can only come from there; the producer
    // would have answered 0.0.
    code.in = 6.25;

    const EventResult answer = listener.Pull(0);

    EXPECT_TRUE(answer.valid);
    EXPECT_EQ(answer.value, 6.25);
    EXPECT_THAT(producer.Asked(), IsEmpty());
}

TEST_F(RunTimeSignalTest, InputWhoseRecordHasANotifierAnswersNothing)
{
    ListenerBlock& listener = AddListener(2.0);
    context.RegisterInput({2.0, 0, &code.in, &GeneratedCode::Notify});
    Link();

    EXPECT_FALSE(listener.Pull(0).valid);
}

TEST_F(RunTimeSignalTest, OutputRequestReachesItsBoundPolicy)
{
    ProducerBlock& producer = AddProducer(1.0, 5.0);
    context.RegisterOutput({1.0, 0, &code.out, &GeneratedCode::Notify});
    Link();

    const EventResult answer = producer.Out(0).Request();

    EXPECT_TRUE(answer.valid);
    EXPECT_EQ(answer.value, 5.0);
    // HandleRequest stores its answer through the port, whose buffer is the generated code's
    // output.
    EXPECT_EQ(code.out, 5.0);
    EXPECT_THAT(producer.Asked(), ElementsAre(0));
}

// The generated code registered nothing, so the context has no buffer to give.
TEST_F(RunTimeSignalTest, PortsWithoutRecordsWorkOnBuffersOfTheirOwn)
{
    ProducerBlock& producer = AddProducer(1.0);
    ListenerBlock& listener = AddListener(2.0);
    Link();

    producer.Publish(0, 5.0);
    const EventResult answer = listener.Pull(0);

    EXPECT_FALSE(producer.Out(0).IsConnected());
    EXPECT_FALSE(listener.In(0).IsConnected());
    EXPECT_EQ(producer.Out(0).GetBufferValue(), 5.0);
    EXPECT_TRUE(answer.valid);
    // The 5.0 stays in the producer's own buffer. With no notifier to carry it over, the listener
    // answers with the 0.0 its own buffer started with.
    EXPECT_EQ(answer.value, 0.0);
    EXPECT_NE(producer.Out(0).GetBuffer(), listener.In(0).GetBuffer());
    EXPECT_EQ(code.notified, 0);
}

TEST(SignalPortVariant, EachVariantIgnoresTheOtherEnvironmentsConnection)
{
    double storage = 0.0;
    DesSignalInportEnvKR host;
    host.ConnectToRunTime({1.0, 0, &storage, nullptr});
    EXPECT_FALSE(host.IsConnected());
    EXPECT_NE(host.GetBuffer(), &storage);

    SignalOutputPortEnvExe source;
    SignalInputPortEnvExe exe;
    exe.ConnectToPorts({&source});
    EXPECT_FALSE(exe.IsConnected());
    EXPECT_THAT(exe.GetConnectedPorts(), IsEmpty());
}

struct EnvironmentCase {
    ExecEnvironment environment;
    bool host;  // else the generated executable's variant
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << "environment " << c.environment; }

class SignalPortEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(SignalPortEnvironment, PicksTheVariant)
{
    const EnvironmentCase& c = GetParam();
    const auto in = CreateSignalInport(c.environment);
    const auto out = CreateSignalOutport(c.environment);
    EXPECT_EQ(dynamic_cast<DesSignalInportEnvKR*>(in.get()) != nullptr, c.host);
    EXPECT_EQ(dynamic_cast<SignalInputPortEnvExe*>(in.get()) != nullptr, !c.host);
    EXPECT_EQ(dynamic_cast<DesSignalOutportEnvKR*>(out.get()) != nullptr, c.host);
    EXPECT_EQ(dynamic_cast<SignalOutputPortEnvExe*>(out.get()) != nullptr, !c.host);
}

INSTANTIATE_TEST_SUITE_P(Codes, SignalPortEnvironment,
                         ::testing::Values(EnvironmentCase{0, true}, EnvironmentCase{1, false},
                                           EnvironmentCase{2, false}));

TEST(SignalPortVariant, UnknownEnvironmentRaises)
{
    for (ExecEnvironment environment : {-1, 3}) {
        ExpectRaises([&] { CreateSignalInport(environment); }, "Halvex:UnknownExecEnvironment");
        ExpectRaises([&] { CreateSignalOutport(environment); }, "Halvex:UnknownExecEnvironment");
    }
}

TEST(SignalPortBinding, PortWithoutOwnerRaises)
{
    CountingInput policy;
    DesSignalInportEnvKR port;
    ExpectRaises([&] { port.Bind(&policy); }, "Halvex:SignalPortWithoutOwner");
}

TEST(SignalPortBinding, UnboundPortsIgnoreUpdatesAndRequests)
{
    enginetest::TestContext context;
    HXExecBlock block(&context, {}, nullptr);
    DesSignalInportEnvKR in;
    DesSignalOutportEnvKR out;
    block.AddSignalInport(in, 0, "in");
    block.AddSignalOutport(out, 0, "out");
    // Connected by hand, without a context or policies, so the update finds a peer on which
    // nothing is bound.
    out.ConnectToPorts({&in});
    const double value = 1.5;

    out.Update(&value);

    // The output still stores the value; with no policy on either port the update ends there and
    // the request comes back invalid.
    EXPECT_EQ(out.GetBufferValue(), 1.5);
    EXPECT_FALSE(in.IsRequestPort());
    EXPECT_FALSE(out.Request().valid);
}

TEST(SignalPortFiling, NegativeNumberFilesNothingAndAUsedNumberIsTakenOver)
{
    enginetest::TestContext context;
    HXExecBlock block(&context, {}, nullptr);
    DesSignalInportEnvKR firstIn, secondIn, hiddenIn;
    SignalOutputPortEnvExe firstOut, secondOut, hiddenOut;

    block.AddSignalInport(firstIn, 2, "first");
    block.AddSignalInport(hiddenIn, -1, "hidden");
    block.AddSignalOutport(firstOut, 2, "first");
    block.AddSignalOutport(hiddenOut, -1, "hidden");
    EXPECT_EQ(block.GetSignalInport(2), &firstIn);
    EXPECT_EQ(block.GetSignalOutport(2), &firstOut);
    EXPECT_EQ(block.GetSignalInport(-1), nullptr);
    EXPECT_EQ(block.GetSignalOutport(-1), nullptr);
    // A negative number still gives the port its owner and name; only the lookup by number leaves
    // it out.
    EXPECT_EQ(hiddenIn.GetOwner(), &block);
    EXPECT_EQ(hiddenOut.GetName(), "hidden");

    // Filing under 2 again replaces the first port in the lookup instead of raising.
    block.AddSignalInport(secondIn, 2, "second");
    block.AddSignalOutport(secondOut, 2, "second");
    EXPECT_EQ(block.GetSignalInport(2), &secondIn);
    EXPECT_EQ(block.GetSignalOutport(2), &secondOut);
}

}  // namespace
