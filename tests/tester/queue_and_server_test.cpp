// The Tester FIFO Queue's and Tester N-Server's own rules, where they differ from the
// library's queue and server: the head of the queue offered by its own event, the server's
// service time always pulled from its signal, its pending entities as a state on "#pe".
#include "blocks/block_model.h"

#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"
#include "tester/TesterFIFOQueueExecBlock.h"
#include "tester/TesterNServerExecBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

std::vector<double> TesterQueueDefaults(double capacity)
{
    return {capacity, 0, 1, 1, 1};  // Capacity, EnableTOPort, "#d", "#n", "#to" on
}
std::vector<double> TesterServerDefaults(double servers)
{
    return {servers, 500, 0, 1, 1, 1, 1};  // N, EventPriority, EnableTOPort, four statistics
}

// A pushing source into the tester queue, whose downstream gate the test opens and closes.
class TesterQueueTest : public testing::Test {
protected:
    TesterFIFOQueueExecBlock& Build(double capacity, bool gateOpen)
    {
        queue = &model.Add<TesterFIFOQueueExecBlock>(TesterQueueDefaults(capacity));
        gate = &model.AddTestBlock<GateSinkBlock>(gateOpen);
        model.Link(source, *queue);
        model.Link(*queue, *gate);
        model.Begin();
        return *queue;
    }

    BlockModel model;
    PushBlock& source = model.AddTestBlock<PushBlock>();
    TesterFIFOQueueExecBlock* queue = nullptr;
    GateSinkBlock* gate = nullptr;
};

// An arrival is stored even with downstream free; it leaves in the "HeadOfQueueChange" of
// the same time, not within the arrival.
TEST_F(TesterQueueTest, AnArrivalLeavesInTheHeadOfQueueEventNotWithinItself)
{
    Build(25, true);
    model.At(1, [&] {
        EXPECT_FALSE(source.Push());
        EXPECT_EQ(gate->Arrivals(), std::vector<double>{});
        EXPECT_EQ(model.Stats(*queue, 3), (std::vector<double>{0, 1, 0}));
        EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 1u);
    });
    EXPECT_EQ(gate->Arrivals(), std::vector<double>{1});
    EXPECT_EQ(model.Stats(*queue, 3), (std::vector<double>{1, 0, 0}));
}

// Two arrivals at once: only the first schedules a head change; the second leaves through
// the one that the first one's departure scheduled.
TEST_F(TesterQueueTest, TheEntityBehindTheHeadLeavesThroughTheHeadsDeparture)
{
    Build(25, true);
    model.At(1, [&] {
        source.Push();
        source.Push();
        EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 1u);
    });
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{1, 1}));
    EXPECT_EQ(model.Stats(*queue, 2), (std::vector<double>{2, 0}));
}

// Capacity 1, downstream closed: later offers are refused; a delivery that ignores the answer
// is refused too and the sender keeps its entity. The pull at 2 takes the head at once.
TEST_F(TesterQueueTest, AFullQueueRefusesDeliveriesAndLosesNothing)
{
    Build(1, false);
    EXPECT_TRUE(source.Push());
    EXPECT_TRUE(source.Push());
    EXPECT_EQ(source.Returned(), 1u);
    EXPECT_EQ(queue->GetStore().GetCount(), 1u);
    EXPECT_EQ(model.Stat(*queue, 1), 1);
    model.At(2, [&] { gate->Open(); });
    EXPECT_EQ(gate->Arrivals(), std::vector<double>{2});
    EXPECT_EQ(model.Stats(*queue, 3), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);
}

TEST_F(TesterQueueTest, PullsAndPeeksAtAnyPortButZeroOrPeeksButFirstGetNothing)
{
    Build(kInf, false);
    source.Push();
    DesOutport& out = *queue->GetEntityOutport(0);
    DesEvent* none = nullptr;
    out.GetEntityRequestCallback().Invoke(queue, none, 1);
    EXPECT_EQ(queue->GetStore().GetCount(), 1u);
    for (const auto& [mode, port, expected] :
         std::vector<std::tuple<int, int, DesEvent*>>{{0, 1, nullptr},
                                                      {1, 0, nullptr},
                                                      {2, 0, nullptr},
                                                      {0, 0, queue->GetStore().Front()}}) {
        int peekMode = mode;
        const PeekResult peek = out.GetPeekPendingCallback().Invoke(queue, peekMode, port);
        EXPECT_EQ(peek.event, expected) << "mode " << mode << " port " << port;
        EXPECT_FALSE(peek.more);
    }
}

// Generator (period 1) into an unbounded library queue, then the tester queue of capacity 1
// before a gate closed until 2.5. At 2.5 the gate's pull takes the held entity; each
// departure from the full queue pulls the next entity from the library queue and schedules
// the head change that offers it, so the library queue is drained at 2.5.
TEST(TesterQueueModel, EachDepartureFromAFullQueuePullsTheNextOneAtOnce)
{
    BlockModel model;
    auto& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
    auto& upstream = model.Add<FIFOQueueExecBlock>(QueueDefaults(kInf));
    auto& queue = model.Add<TesterFIFOQueueExecBlock>(TesterQueueDefaults(1));
    auto& gate = model.AddTestBlock<GateSinkBlock>(false);
    model.Link(generator, upstream);
    model.Link(upstream, queue);
    model.Link(queue, gate);
    model.Begin();
    model.RunUntil(2);
    // Entities of 0, 1, 2: one held by the tester queue, two in the library queue.
    EXPECT_EQ(model.Stat(upstream, 1), 2);
    model.At(2.5, [&] { gate.Open(); });
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{2.5, 2.5, 2.5}));
    EXPECT_EQ(model.Stat(upstream, 1), 0);
    EXPECT_EQ(model.Stats(queue, 3), (std::vector<double>{3, 0, 0}));
}

enum TesterServerOutput { kDeparted, kNumberInBlock, kNumberPending, kTimedOut };

// Generator (period 1) into an unbounded library queue before the tester server, whose
// service times a source gives in turn, and a gate the test opens and closes.
class TesterServerTest : public testing::Test {
protected:
    TesterNServerExecBlock& Build(double servers, std::vector<double> serviceTimes, bool gateOpen)
    {
        auto& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
        queue = &model.Add<FIFOQueueExecBlock>(QueueDefaults(kInf));
        server = &model.Add<TesterNServerExecBlock>(TesterServerDefaults(servers));
        times = &model.AddTestBlock<SignalSourceBlock>(std::move(serviceTimes));
        gate = &model.AddTestBlock<GateSinkBlock>(gateOpen);
        model.Link(generator, *queue);
        model.Link(*queue, *server);
        model.Link(*server, *gate);
        model.SignalLine(*times, *server);
        model.Begin();
        return *server;
    }
    PeekResult Peek(int mode) { return gate->In().PeekPeers(mode); }

    BlockModel model;
    FIFOQueueExecBlock* queue = nullptr;
    TesterNServerExecBlock* server = nullptr;
    SignalSourceBlock* times = nullptr;
    GateSinkBlock* gate = nullptr;
};

// N = 1, service 1.5: each completion delivers and its pull brings the next entity at once.
// Arrivals 0, 1, 2, 3, ...; departures 1.5, 3, 4.5, 6.
TEST_F(TesterServerTest, OneServerPullsTheNextEntityAtEachCompletion)
{
    Build(1, {1.5}, true);
    model.RunUntil(6);
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{1.5, 3, 4.5, 6}));
    EXPECT_EQ(times->Pulls(), 5);  // one per arrival
    EXPECT_EQ(model.Stats(*server, 4), (std::vector<double>{4, 1, 0, 0}));
}

// N = 2, downstream closed: the completions at 1 and 2 become pending ("#pe" 1, then 2) and
// keep the block full; each pull from downstream delivers one, sets "#pe" to the new count and
// pulls the next entity from upstream at the same time.
TEST_F(TesterServerTest, PendingEntitiesKeepTheBlockFullUntilDownstreamPulls)
{
    Build(2, {1}, false);
    model.RunUntil(1);
    EXPECT_EQ(model.Stats(*server, 4), (std::vector<double>{0, 2, 1, 0}));
    model.RunUntil(2);
    EXPECT_EQ(model.Stats(*server, 4), (std::vector<double>{0, 2, 2, 0}));
    EXPECT_EQ(server->GetNumberPending(), 2u);
    model.At(2.5, [&] {
        DesEvent* none = nullptr;
        gate->In().RequestFromPeers(none);
    });
    EXPECT_EQ(gate->Arrivals(), std::vector<double>{2.5});
    EXPECT_EQ(model.Stats(*server, 4), (std::vector<double>{1, 2, 1, 0}));
    EXPECT_EQ(server->GetNumberInService(), 1u);  // pulled in at 2.5, done at 3.5
}

// Three pending: the peek cursor walks them, and a pull still takes the first.
TEST_F(TesterServerTest, PeeksWalkThePendingEntitiesAndAPullTakesTheFirst)
{
    Build(3, {0.5}, false);
    model.RunUntil(2.5);
    ASSERT_EQ(server->GetNumberPending(), 3u);
    const PeekResult first = Peek(0);
    const PeekResult second = Peek(1);
    const PeekResult third = Peek(1);
    const PeekResult past = Peek(1);
    EXPECT_TRUE(first.more && second.more && third.more && past.more);
    EXPECT_NE(first.event, second.event);
    EXPECT_NE(second.event, third.event);
    EXPECT_EQ(past.event, nullptr);
    EXPECT_EQ(Peek(2).event, nullptr);
    DesEvent* none = nullptr;
    gate->In().RequestFromPeers(none);
    EXPECT_EQ(Peek(0).event, second.event);
}

// N = Inf, service times 5, 1, then 3: never blocked, so the library queue keeps nothing.
// Arrivals 0 to 7 leave at 5, 2, 5, 6, 7, 8, ...
TEST_F(TesterServerTest, AnUnboundedServerIsNeverBlocked)
{
    Build(kInf, {5, 1, 3}, true);
    model.RunUntil(7);
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{2, 5, 5, 6, 7}));
    EXPECT_EQ(model.Stat(*queue, 1), 0);
    EXPECT_EQ(model.Stat(*server, kNumberInBlock), 3);
}

}  // namespace
