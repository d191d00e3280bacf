/*
 * Sends entities from source blocks over port connections to stores and sinks, and checks where
 * each one ends up when the receiver is open, shut, hidden or absent. The fixtures file their
 * blocks in a subgraph and record links in the context; ConnectBlocks then turns the links into
 * port peers, so it has to come after them. A shut sink holds entities back, first in the store up
 * to its capacity and then with the source, until it opens and they are pulled through. The
 * remaining tests drive ports directly: peeking, delivering, reconnecting and numbering.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// source -> store -> sink, each step one entity connection.
class EntityFlowTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the context, subgraph and source already exist
    // when the store is filed here, and the sink follows before the body links them. The default
    // capacity lets GoogleTest construct the fixture without arguments.
    explicit EntityFlowTest(double capacity = 2.0)
        : store(File<StoreBlock>(subgraph, &context, capacity))
    {
        context.Link(&source, 0, &store, 0);
        context.Link(&store, 0, &sink, 0);
        subgraph.ConnectBlocks();
    }

    void RunUntil(double t)
    {
        // The clock is set before the events run. The limit is inclusive: an entity generated at
        // 1.0 arrives during RunUntil(1.0).
        subgraph.SetCurrentTime(t);
        subgraph.RunEventsUntil(t);
    }

    // The context and subgraph stay above the blocks because the initialisers of the blocks use
    // both.
    TestContext context;
    HXExecSubgraph subgraph;
    SourceBlock& source = File<SourceBlock>(subgraph, &context);
    StoreBlock& store;
    SinkBlock& sink = File<SinkBlock>(subgraph, &context);
};

TEST_F(EntityFlowTest, PushCarriesEntitiesThroughToTheSink)
{
    source.GenerateAt(1.0);
    source.GenerateAt(2.0);
    RunUntil(1.0);
    EXPECT_EQ(sink.Arrivals(), 1);
    RunUntil(2.0);
    EXPECT_EQ(sink.Arrivals(), 2);
    EXPECT_EQ(store.Store().GetCount(), 0u);
    // One entry per arrival, and both name the sink, although the entities passed through the
    // store on the way.
    EXPECT_EQ(sink.Holders(), (std::vector<HXExecBlock*>{&sink, &sink}));
}

TEST_F(EntityFlowTest, BlockedSinkFillsTheStoreThenTheSourceWaits)
{
    sink.SetOpen(false);
    for (double t : {1.0, 2.0, 3.0, 4.0})
        source.GenerateAt(t);
    RunUntil(4.0);
    EXPECT_EQ(sink.Arrivals(), 0);
    // Of four entities, two fill the store of capacity 2 and the other two stay pending at the
    // source; none is lost.
    EXPECT_EQ(store.Store().GetCount(), 2u);
    EXPECT_EQ(source.Pending(), 2u);
}

TEST_F(EntityFlowTest, RoomDownstreamPullsWaitingEntitiesThrough)
{
    sink.SetOpen(false);
    for (double t : {1.0, 2.0, 3.0, 4.0})
        source.GenerateAt(t);
    RunUntil(4.0);
    sink.SetOpen(true);
    // Nothing is generated after 4.0, so all four arrivals, two from the store and two from the
    // source, result from opening the sink.
    RunUntil(5.0);
    EXPECT_EQ(sink.Arrivals(), 4);
    EXPECT_EQ(store.Store().GetCount(), 0u);
    EXPECT_EQ(source.Pending(), 0u);
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
}

TEST_F(EntityFlowTest, PeekWalksTheStoreWithoutTakingEntities)
{
    sink.SetOpen(false);
    for (double t : {1.0, 2.0})
        source.GenerateAt(t);
    RunUntil(2.0);
    ASSERT_EQ(store.Store().GetCount(), 2u);
    DesEvent* head = store.Store().Front();

    // With two entities stored, the first peek returns the head and reports more, the next returns
    // the second and reports no more, and another returns null. A rewind returns no event itself;
    // the peek after it starts at the head again.
    PeekResult first = sink.In().PeekPeers(kPeekFirst);
    EXPECT_EQ(first.event, head);
    EXPECT_TRUE(first.more);
    PeekResult next = sink.In().PeekPeers(kPeekNext);
    EXPECT_NE(next.event, nullptr);
    EXPECT_NE(next.event, head);
    EXPECT_FALSE(next.more);
    EXPECT_EQ(sink.In().PeekPeers(kPeekNext).event, nullptr);
    EXPECT_EQ(sink.In().PeekPeers(kPeekRewind).event, nullptr);
    EXPECT_EQ(sink.In().PeekPeers(kPeekFirst).event, head);
    EXPECT_EQ(store.Store().GetCount(), 2u);
    EXPECT_EQ(sink.Arrivals(), 0);
}

TEST(EntityPort, DeliveryThroughAnUnconnectedPortDeletesEventAndEntity)
{
    TestContext context;
    SourceBlock source(&context);
    int deleted = 0;
    EventCallback callback;
    // CountedEvent reports its deletion through the counter, which shows that the event was freed
    // and not just dropped.
    DesEvent* event = new CountedEvent(0.0, 0, &callback, deleted, NewTestEntity());
    EXPECT_FALSE(source.Out().IsBlocked(event));
    // With no peer the port does not count as blocked, yet delivery returns false. Deliver also
    // nulls the caller's pointer, so the deleted event cannot be used by mistake.
    EXPECT_FALSE(source.Out().Deliver(event));
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(deleted, 1);
}

TEST(EntityPort, UnconnectedInputPeeksNothing)
{
    TestContext context;
    SinkBlock sink(&context);
    PeekResult result = sink.In().PeekPeers(kPeekFirst);
    EXPECT_EQ(result.event, nullptr);
    EXPECT_FALSE(result.more);
}

// One output linked to two sinks. The order of the links matters: first is the earlier peer and
// second the last one.
class FanOutTest : public ::testing::Test {
protected:
    FanOutTest()
    {
        context.Link(&source, 0, &first, 0);
        context.Link(&source, 0, &second, 0);
        subgraph.ConnectBlocks();
    }

    TestContext context;
    HXExecSubgraph subgraph;
    SourceBlock& source = File<SourceBlock>(subgraph, &context);
    SinkBlock& first = File<SinkBlock>(subgraph, &context);
    SinkBlock& second = File<SinkBlock>(subgraph, &context);
};

TEST_F(FanOutTest, AnEventIsDeliveredToOneReceiverOnly)
{
    EventCallback callback;
    DesEvent* event = new DesEvent(0.0, 0, &callback, NewTestEntity());
    source.Out().Deliver(event);
    EXPECT_EQ(first.Arrivals(), 1);
    EXPECT_EQ(second.Arrivals(), 0);
}

TEST_F(FanOutTest, BlockedIsTheLastReceiversAnswer)
{
    DesEvent* none = nullptr;
    first.SetOpen(false);
    // The answers are not combined: a shut first sink is hidden by an open second one, while a
    // shut second sink alone makes the output blocked.
    EXPECT_FALSE(source.Out().IsBlocked(none));
    first.SetOpen(true);
    second.SetOpen(false);
    EXPECT_TRUE(source.Out().IsBlocked(none));
}

TEST_F(FanOutTest, ConnectingAgainReplacesThePeers)
{
    ASSERT_EQ(source.Out().GetNumPeers(), 2u);
    // Connect replaces the peer list and does not append to it. Index 1 is then past the end,
    // which gives a null owner and the number -1.
    source.Out().Connect({&second.In()});
    EXPECT_EQ(source.Out().GetNumPeers(), 1u);
    EXPECT_EQ(source.Out().GetPeerOwner(0), &second);
    EXPECT_EQ(source.Out().GetPeerOwner(1), nullptr);
    EXPECT_EQ(source.Out().GetPeerNumber(1), -1);
    EXPECT_TRUE(source.Out().IsConnected());
}

TEST(ExecBlockPorts, NegativeNumbersAreNotFiledAndUsedNumbersAreTakenOver)
{
    TestContext context;
    RecorderBlock block(&context);
    DesInport a;
    DesInport b;
    DesInport hidden;
    block.AddEntityInport(a, 0, {}, {}, "a");
    block.AddEntityInport(hidden, -1, {}, {}, "hidden");
    EXPECT_EQ(block.GetEntityInport(0), &a);
    EXPECT_EQ(block.GetEntityInport(-1), nullptr);
    // The second port filed under 0 takes over the lookup, while the port filed under -1 could not
    // be looked up at all.
    block.AddEntityInport(b, 0, {}, {}, "b");
    EXPECT_EQ(block.GetEntityInport(0), &b);
    EXPECT_EQ(b.GetOwner(), &block);
    EXPECT_EQ(b.GetName(), "b");
}

// A source linked to a sink, not yet connected.
class LinkedPairTest : public ::testing::Test {
protected:
    // ConnectBlocks is left to each test, so that a port can still be hidden before the links take
    // effect.
    LinkedPairTest() { context.Link(&source, 0, &sink, 0); }

    TestContext context;
    HXExecSubgraph subgraph;
    SourceBlock& source = File<SourceBlock>(subgraph, &context);
    SinkBlock& sink = File<SinkBlock>(subgraph, &context);
};

TEST_F(LinkedPairTest, AHiddenPortIsNotConnected)
{
    context.Hide(&sink, 0);
    subgraph.ConnectBlocks();
    EXPECT_TRUE(source.Out().IsConnected());
    EXPECT_FALSE(sink.In().IsConnected());
}

TEST_F(LinkedPairTest, ABlockedReceiverLeavesTheEntityWithTheSenderUntilItPulls)
{
    subgraph.ConnectBlocks();
    sink.SetOpen(false);
    source.GenerateAt(1.0);
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(sink.Arrivals(), 0);
    EXPECT_EQ(source.Pending(), 1u);
    sink.SetOpen(true);
    // Time stays at 1.0: opening the sink is enough for the waiting entity to be pulled at the
    // current time.
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(sink.Arrivals(), 1);
    EXPECT_EQ(source.Pending(), 0u);
}

TEST_F(LinkedPairTest, ConnectionListsNameTheFirstPeerOfEachPort)
{
    subgraph.ConnectBlocks();
    EXPECT_EQ(source.GetEntityOutportConnections(), (std::vector<PortPeer>{{&sink, 0}}));
    EXPECT_EQ(sink.GetEntityInportConnections(), (std::vector<PortPeer>{{&source, 0}}));
    EXPECT_TRUE(source.GetEntityInportConnections().empty());
}

TEST(ExecBlockPorts, PortArraysAreNumberedFromTheFirstNumber)
{
    TestContext context;
    SinkBlock owner(&context);
    DesOutportArray ports;
    CreateEntityOutports(ports, 3, 2);
    InitEntityOutports(ports, &owner, {}, {}, {}, "OUT");
    ASSERT_EQ(ports.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Index and port number differ here: three ports counted from 2 get the numbers 2, 3 and
        // 4.
        EXPECT_EQ(ports[i]->GetNumber(), 2 + i);
        EXPECT_EQ(ports[i]->GetOwner(), &owner);
        EXPECT_EQ(ports[i]->GetName(), "OUT");
    }
}

}  // namespace
