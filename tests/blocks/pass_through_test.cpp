// Deliveries that downstream refuses, the peek walk of the gates and the function-call
// generator's pass-through, in small subgraphs of exec blocks.
#include "block_model.h"

#include "blocks/EnabledGateExecBlock.h"
#include "blocks/EntityFcnCallExecBlock.h"
#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include "core/signal_test_support.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// A host function-call object whose output 0 reaches a recorder: each call notes what the
// test wants to know at that moment.
class FcnCallRecorder : public KrFcnCallExecInfo {
public:
    std::function<void()> onCall;
    int calls = 0;
    void runFcnCallAtInputPort(int, int, int) override
    {
        ++calls;
        if (onCall)
            onCall();
    }
};

class FcnCallHost : public KRFcnCallExecBlock {
public:
    explicit FcnCallHost(FcnCallRecorder& recorder) { connectFcnCallAtOutputPort(0, recorder, 0); }
};

// A pass-through block whose downstream refuses answers blocked: the queue before it keeps
// the entity, and the function call fires only for the entity that passed.
TEST(PassThrough, ARefusalDownstreamIsBlockedUpstreamAndFiresNoCall)
{
    BlockModel model;
    FcnCallRecorder recorder;
    FcnCallHost host(recorder);
    std::vector<double> genParams = GeneratorDefaults();
    genParams[5] = 100;  // Period: one entity within the test
    auto& gen = model.Add<TimeBasedEntityGenExecBlock>(genParams);
    auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults());
    auto& call = model.AddTestBlock<EntityFcnCallExecBlock>(boost::shared_ptr<HXBlockParams>(),
                                                            &host);
    auto& picky = model.AddTestBlock<PickySinkBlock>();
    model.Link(gen, queue);
    model.Link(queue, call);
    model.Link(call, picky);
    picky.SetRefusing(true);
    int arrivalsAtCall = -1;
    recorder.onCall = [&] { arrivalsAtCall = picky.Arrivals(); };
    model.Begin();
    model.RunUntil(0);
    EXPECT_EQ(model.Stat(queue, 1), 1);  // "#n"
    EXPECT_EQ(recorder.calls, 0);
    model.At(1, [&] {
        picky.SetRefusing(false);
        picky.Pull();  // reaches the queue through the function-call block
    });
    EXPECT_EQ(model.Stat(queue, 1), 0);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(arrivalsAtCall, 1);  // the call comes after the entity has left
}

// Each entity that passes fires one call, after it has arrived downstream, in the order of
// the departures; downstream's pulls reach the queue through the block.
TEST(PassThrough, TheFunctionCallGeneratorCallsOncePerDeparture)
{
    BlockModel model;
    FcnCallRecorder recorder;
    FcnCallHost host(recorder);
    auto& gen = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
    auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults());
    auto& call = model.AddTestBlock<EntityFcnCallExecBlock>(boost::shared_ptr<HXBlockParams>(),
                                                            &host);
    auto& sink = model.AddTestBlock<GateSinkBlock>(false);
    model.Link(gen, queue);
    model.Link(queue, call);
    model.Link(call, sink);
    std::vector<std::size_t> arrivalsAtCalls;
    recorder.onCall = [&] { arrivalsAtCalls.push_back(sink.Arrivals().size()); };
    model.Begin();
    model.RunUntil(2);  // three entities wait in the queue
    EXPECT_EQ(recorder.calls, 0);
    model.At(2.5, [&] { sink.Open(); });
    EXPECT_EQ(arrivalsAtCalls, (std::vector<std::size_t>{1}));
    model.At(2.75, [&] {
        sink.Open();
        sink.Open();
    });
    EXPECT_EQ(arrivalsAtCalls, (std::vector<std::size_t>{1, 2, 3}));
    model.At(3, [] {});  // the generation at 3 passes the empty queue straight through
    EXPECT_EQ(arrivalsAtCalls, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(model.Stat(queue, 0), 4);  // "#d"
}

// A store of pending entities that answers peeks as the servers do and notes each peek mode.
class PeekedSourceBlock : public HXExecBlock {
public:
    explicit PeekedSourceBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        AddEntityOutport(out_, 0, {}, &PeekedSourceBlock::OnEntityRequest,
                         &PeekedSourceBlock::PeekPending, "OUT");
    }
    ~PeekedSourceBlock() override
    {
        while (DesEvent* event = store_.PopFront())
            delete event;
    }

    void ConnectPorts() override { ConnectEntityOutport(out_, 0); }
    void Hold(int count)
    {
        for (int i = 0; i < count; ++i)
            store_.Push(new DesEvent(0.0, 0, nullptr, NewBlankEntity()));
    }
    const std::vector<int>& Modes() const { return modes_; }
    const EventQueue& Store() const { return store_; }

private:
    void OnEntityRequest(DesEvent*&, int)
    {
        DesEvent* event = store_.PopFront();
        if (event != nullptr)
            out_.Deliver(event);
        if (event != nullptr)
            store_.Insert(0, event);  // refused
    }
    PeekResult PeekPending(int& mode, int)
    {
        modes_.push_back(mode);
        const bool more = store_.GetCount() > 1;
        if (mode == kPeekNext)
            store_.StepPeekCursor();
        else
            store_.RefreshCache();
        if (mode == kPeekRewind)
            return PeekResult::Empty();
        return {store_.GetPeekEvent(), more};
    }

    DesOutport out_;
    EventQueue store_{kInf};  // owns the held events
    std::vector<int> modes_;
};

class GateWalkTest : public ::testing::Test {
protected:
    void Build()
    {
        model.SignalLine(enable, gate);
        model.Link(source, gate);
        model.Link(gate, picky);
        model.Begin();
    }
    void Open()
    {
        model.At(1, [&] { enable.Publish(0, 1.0); });
    }

    BlockModel model;
    signaltest::ProducerBlock& enable = model.AddTestBlock<signaltest::ProducerBlock>(
        nullptr, kEnvHostSimulation, 1, 0.0);
    PeekedSourceBlock& source = model.AddTestBlock<PeekedSourceBlock>();
    // SpecifyEventPriority, EventPriority, StatNumberDeparted
    EnabledGateExecBlock& gate = model.Add<EnabledGateExecBlock>({0, 2200, 1});
    PickySinkBlock& picky = model.AddTestBlock<PickySinkBlock>();
};

// Downstream takes none of the three pending entities: the walk looks at each in turn, ends
// on the empty peek past the last one and rewinds the cursor.
TEST_F(GateWalkTest, AWalkThatFindsNothingRewindsUpstream)
{
    Build();
    source.Hold(3);
    picky.BlockFirstAsked(3);
    Open();
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_EQ(source.Modes(), (std::vector<int>{kPeekFirst, kPeekNext, kPeekNext, kPeekNext,
                                                kPeekRewind}));
    EXPECT_EQ(source.Store().GetPeekEvent(), source.Store().Front());
    EXPECT_EQ(model.Stat(gate, 0), 0);
}

// Closed, the gate answers upstream blocked and passes no pull or peek from downstream on.
TEST_F(GateWalkTest, AClosedGateForwardsNothing)
{
    Build();
    source.Hold(2);
    DesEvent probe(0.0, 0, nullptr, nullptr);
    DesEvent* asked = &probe;
    EXPECT_TRUE(source.GetEntityOutport(0)->IsBlocked(asked));
    model.At(1, [&] { picky.Pull(); });
    EXPECT_TRUE(source.Modes().empty());
    EXPECT_EQ(source.Store().GetCount(), 2u);
    EXPECT_EQ(picky.Arrivals(), 0);
}

// The N-server hands over its first pending entity whichever the gate peeked: downstream
// refuses it, and the server keeps both pending, counting no departure; the gate counts
// nothing and schedules no further pull.
TEST(GateRefusal, AnNServerKeepsTheEntityDownstreamRefusedAfterTheGatePeekedAnother)
{
    BlockModel model;
    auto& enable = model.AddTestBlock<signaltest::ProducerBlock>(nullptr, kEnvHostSimulation, 1,
                                                                 0.0);
    std::vector<double> genParams = GeneratorDefaults();
    genParams[5] = 0.5;  // Period
    auto& gen = model.Add<TimeBasedEntityGenExecBlock>(genParams);
    auto& server = model.Add<NServerExecBlock>(NServerDefaults(2, 1));
    auto& gate = model.Add<EnabledGateExecBlock>({0, 2200, 1});
    auto& picky = model.AddTestBlock<PickySinkBlock>();
    model.SignalLine(enable, gate);
    model.Link(gen, server);
    model.Link(server, gate);
    model.Link(gate, picky);
    model.Begin();
    model.RunUntil(1.5);  // both services over, both entities pending behind the closed gate
    ASSERT_EQ(server.GetNumberPending(), 2u);
    picky.BlockFirstAsked(1);
    model.At(2, [&] { enable.Publish(0, 1.0); });
    EXPECT_EQ(server.GetNumberPending(), 2u);
    EXPECT_EQ(model.Stat(server, 0), 0);  // "#d"
    EXPECT_EQ(model.Stat(gate, 0), 0);
    EXPECT_EQ(picky.Refusals(), 1);
    EXPECT_EQ(picky.Arrivals(), 0);
}

}  // namespace
