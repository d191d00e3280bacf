// The FIFO Queue's and the Entity Sink's own rules: refused deliveries, pulls and peeks by
// port, the sink's closed path.
#include "block_model.h"

#include "blocks/EntitySinkExecBlock.h"
#include "blocks/FIFOQueueExecBlock.h"

#include "core/DesOutport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

class QueueTest : public testing::Test {
protected:
    FIFOQueueExecBlock& Build(double capacity, bool gateOpen)
    {
        auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults(capacity));
        gate = &model.AddTestBlock<GateSinkBlock>(gateOpen);
        model.Link(source, queue);
        model.Link(queue, *gate);
        model.Begin();
        return queue;
    }

    BlockModel model;
    PushBlock& source = model.AddTestBlock<PushBlock>();
    GateSinkBlock* gate = nullptr;
};

// Capacity 1, downstream closed: the first entity is stored and the queue answers blocked; a
// delivery that ignores the answer is refused and the sender keeps its entity.
TEST_F(QueueTest, ADeliveryIntoAFullQueueIsRefusedAndNothingIsLost)
{
    auto& queue = Build(1, false);
    EXPECT_TRUE(source.Push());
    EXPECT_TRUE(source.Push());
    EXPECT_EQ(source.Returned(), 1u);
    EXPECT_EQ(queue.GetStore().GetCount(), 1u);
    EXPECT_EQ(model.Stat(queue, 1), 1);  // "#n"
}

TEST_F(QueueTest, AnArrivalAtAnEmptyQueueWithDownstreamFreePassesStraightThrough)
{
    auto& queue = Build(25, true);
    EXPECT_FALSE(source.Push());
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{0}));
    EXPECT_EQ(model.Stats(queue, 5), (std::vector<double>{1, 0, 0, 0, 0}));
}

// Capacity 1: the pull at 2 delivers the entity stored at 0 (wait 2) and, leaving the full
// state, schedules one "EntityRequest" at 2 with priority -1.
TEST_F(QueueTest, LeavingTheFullStateSchedulesOnePullUpstream)
{
    auto& queue = Build(1, false);
    source.Push();
    model.At(2, [&] { gate->Open(); });
    EXPECT_EQ(model.Stats(queue, 4), (std::vector<double>{1, 0, 2, 1}));
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);  // the pull has run
}

TEST_F(QueueTest, PullsAndPeeksAtAnyPortButZeroGetNothing)
{
    auto& queue = Build(kInf, false);
    source.Push();
    DesOutport& out = *queue.GetEntityOutport(0);
    DesEvent* none = nullptr;
    out.GetEntityRequestCallback().Invoke(&queue, none, 1);
    EXPECT_EQ(queue.GetStore().GetCount(), 1u);
    int mode = 0;
    EXPECT_EQ(out.GetPeekPendingCallback().Invoke(&queue, mode, 1).event, nullptr);
    EXPECT_EQ(out.GetPeekPendingCallback().Invoke(&queue, mode, 0).event, queue.GetHeadEvent());
    mode = 1;
    EXPECT_EQ(out.GetPeekPendingCallback().Invoke(&queue, mode, 0).event, nullptr);
}

TEST_F(QueueTest, AnUnboundedQueueIsNeverBlockedAndNeverPulls)
{
    auto& queue = Build(kInf, false);
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(source.Push());
    model.At(1, [&] { gate->Open(); });
    EXPECT_EQ(model.Stat(queue, 1), 999);
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);
}

TEST(Sink, DestroysAndCountsEveryEntityEvenTwoAtOneTime)
{
    BlockModel model;
    auto& source = model.AddTestBlock<PushBlock>();
    auto& sink = model.Add<EntitySinkExecBlock>(SinkDefaults());
    model.Link(source, sink);
    model.Begin();
    EXPECT_FALSE(source.Push());
    EXPECT_FALSE(source.Push());
    EXPECT_EQ(model.Stat(sink, 0), 2);
}

// A closed path hides "#a" on the block: the count is kept without a port, so no port is
// filed or bound for it, and the initial-value pass publishes nothing for it. Entities
// delivered without asking are still destroyed and counted.
TEST(Sink, AClosedPathWithItsStatisticOnMakesNoPort)
{
    BlockModel model;
    auto& source = model.AddTestBlock<PushBlock>();
    auto& sink = model.Add<EntitySinkExecBlock>(SinkDefaults(false));
    model.context.Hide(&sink, 0);
    model.Link(source, sink);
    sink.CreatePolicies(nullptr);
    EXPECT_TRUE(model.subgraph.GetStatisticList().empty());
    model.subgraph.ConnectBlocks();
    EXPECT_EQ(sink.GetSignalOutport(-1), nullptr);
    EXPECT_EQ(sink.GetSignalOutport(0), nullptr);
    DesEvent* probe = nullptr;
    EXPECT_TRUE(sink.GetEntityInport(0)->GetIsBlockedCallback().Invoke(&sink, probe, 0));
    EXPECT_FALSE(source.Push());
    EXPECT_EQ(sink.GetNumberArrived(), 1);
}

}  // namespace
