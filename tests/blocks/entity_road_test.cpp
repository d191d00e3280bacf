// Whole roads of the five blocks, stepped as the host steps them, against hand-calculated
// tables of every statistic after each event time.
#include "block_model.h"

#include "blocks/EntitySinkExecBlock.h"
#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

// One row of a hand calculation: the statistics of each block after the hit at time.
struct Row {
    double time;
    std::vector<double> generator;  // #d, pe, w
    std::vector<double> queue;      // #d, #n, w, len, #to
    std::vector<double> server;     // #d, #n, pe, #pe, w, #to
    double arrived;                 // the sink's #a
};

class Road {
public:
    Road(double capacity, double serviceTime, std::vector<double> generatorParams = GeneratorDefaults())
        : generator(model.Add<TimeBasedEntityGenExecBlock>(std::move(generatorParams))),
          queue(model.Add<FIFOQueueExecBlock>(QueueDefaults(capacity))),
          server(model.Add<NServerExecBlock>(NServerDefaults(1, serviceTime))),
          sink(model.Add<EntitySinkExecBlock>(SinkDefaults()))
    {
        model.Link(generator, queue);
        model.Link(queue, server);
        model.Link(server, sink);
        model.Begin();
    }

    void Check(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            model.RunUntil(row.time);
            SCOPED_TRACE(testing::Message() << "after the hit at " << row.time);
            ExpectNear(model.Stats(generator, 3), row.generator, "generator");
            ExpectNear(model.Stats(queue, 5), row.queue, "queue");
            ExpectNear(model.Stats(server, 6), row.server, "server");
            EXPECT_EQ(model.Stat(sink, 0), row.arrived);
        }
    }

    BlockModel model;
    TimeBasedEntityGenExecBlock& generator;
    FIFOQueueExecBlock& queue;
    NServerExecBlock& server;
    EntitySinkExecBlock& sink;

private:
    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want,
                           const char* block)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12) << block << " output " << i;
    }
};

// Entities every 1 from 0; one server, service 1.5; the queue never fills.
//   entity  arrives  served from  leaves  queue wait
//     0       0         0          1.5      0 (passes through)
//     1       1         1.5        3        0.5
//     2       2         3          4.5      1
//     3       3         4.5        6        1.5
//     4       4         (waiting at 4.5)
// Queue length: 0 on [0,1), 1 on [1,1.5), 0 on [1.5,2), 1 on [2,3), then 1 ([3,4)), 2
// ([4,4.5)): integrals 0, 0.5, 0.5, 1.5, 2.5, 3.5 at 1, 1.5, 2, 3, 4, 4.5.
// Server "w": every entity spends 1.5, so the time average is 1.5 from the first departure.
TEST(EntityRoad, GeneratorQueueServerSinkMatchTheHandTable)
{
    Road road(25, 1.5);
    road.Check({
        {0.0, {1, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, 0},
        {1.0, {2, 0, 1}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, 0},
        {1.5, {2, 0, 1}, {2, 0, 0.25, 0.5 / 1.5, 0}, {1, 1, 0, 0, 1.5, 0}, 1},
        {2.0, {3, 0, 1}, {2, 1, 0.25, 0.25, 0}, {1, 1, 0, 0, 1.5, 0}, 1},
        {3.0, {4, 0, 1}, {3, 1, 0.5, 0.5, 0}, {2, 1, 0, 0, 1.5, 0}, 2},
        {4.0, {5, 0, 1}, {3, 2, 0.5, 2.5 / 4, 0}, {2, 1, 0, 0, 1.5, 0}, 2},
        {4.5, {5, 0, 1}, {4, 1, 0.75, 3.5 / 4.5, 0}, {3, 1, 0, 0, 1.5, 0}, 3},
    });
}

// Entities every 1 from 0 into a queue of capacity 2 before a server of service 3.5.
//   0 passes through (served 0 to 3.5); 1 and 2 are stored at 1 and 2; the queue is full,
//   so the generation at 3 is held ("pe" 1) and no generation follows. At 3.5 the server
//   pulls 1 (queue wait 2.5); leaving the full state, the queue pulls at 3.5, which releases
//   the held entity into the queue ("#d" 4, the interval 3.5 - 2 = 1.5 enters "w") and the
//   next generation comes at 4.5, finds the queue full and is held. At 7 the same: 2 leaves
//   the queue (wait 5), the entity held since 4.5 enters, next generation at 8.
// Queue length integral: 1 at 2, 4 at 3.5 (two stored for 1.5), 11 at 7.
TEST(EntityRoad, AQueueFillsBehindASlowServerUntilTheGeneratorPauses)
{
    Road road(2, 3.5);
    road.Check({
        {2.0, {3, 0, 1}, {1, 2, 0, 0.5, 0}, {0, 1, 0, 0, 0, 0}, 0},
        {3.0, {3, 1, 1}, {1, 2, 0, 0.5, 0}, {0, 1, 0, 0, 0, 0}, 0},
        {3.5, {4, 0, 3.5 / 3}, {2, 2, 1.25, 4 / 3.5, 0}, {1, 1, 0, 0, 3.5, 0}, 1},
        {4.5, {4, 1, 3.5 / 3}, {2, 2, 1.25, 4 / 3.5, 0}, {1, 1, 0, 0, 3.5, 0}, 1},
        {7.0, {5, 0, 7.0 / 4}, {3, 2, 2.5, 11.0 / 7, 0}, {2, 1, 0, 0, 3.5, 0}, 2},
    });
    EXPECT_EQ(road.model.subgraph.GetNextEventTime(), 8.0);
}

// The same road with "Delayed restart": the pull at 3.5 schedules the held entity's
// "DelayedRestart" at 3.5 + 1 ("pe" stays 1); at 4.5 it enters the queue (interval 2.5 since
// the departure at 2) and the next generation at 5.5 is held. A second pull while the
// restart is pending (at 7.5, as from a gate opening twice) changes nothing; the entity
// leaves once, at 8.
TEST(EntityRoad, DelayedRestartLeavesOnceWhateverPullsArriveMeanwhile)
{
    std::vector<double> params = GeneratorDefaults();
    params[2] = 1;  // ResponseWhenUnblocked: "Delayed restart"
    Road road(2, 3.5, params);
    road.Check({
        {3.5, {3, 1, 1}, {2, 1, 1.25, 4 / 3.5, 0}, {1, 1, 0, 0, 3.5, 0}, 1},
        {4.5, {4, 0, 4.5 / 3}, {2, 2, 1.25, 5 / 4.5, 0}, {1, 1, 0, 0, 3.5, 0}, 1},
        {5.5, {4, 1, 4.5 / 3}, {2, 2, 1.25, 5 / 4.5, 0}, {1, 1, 0, 0, 3.5, 0}, 1},
        {7.0, {4, 1, 4.5 / 3}, {3, 1, 2.5, 10.0 / 7, 0}, {2, 1, 0, 0, 3.5, 0}, 2},
    });
    road.model.At(7.5, [&] {
        DesEvent* none = nullptr;
        road.queue.GetEntityInport(0)->RequestFromPeers(none);
    });
    EXPECT_TRUE(road.generator.IsHoldingEntity());
    road.Check({{8.0, {5, 0, 2}, {3, 2, 2.5, 11.0 / 8, 0}, {2, 1, 0, 0, 3.5, 0}, 2}});
    EXPECT_FALSE(road.generator.IsHoldingEntity());
    EXPECT_EQ(road.model.subgraph.GetNextEventTime(), 9.0);
}

// A closed sink blocks the road: the queue (capacity 2) stores two entities, the third
// generation is held, and nothing arrives.
TEST(EntityRoad, ASinkWithItsPathClosedKeepsUpstreamBlocked)
{
    BlockModel model;
    auto& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
    auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults(2));
    auto& sink = model.Add<EntitySinkExecBlock>(SinkDefaults(false));
    model.Link(generator, queue);
    model.Link(queue, sink);
    model.Begin();
    model.RunUntil(10);
    EXPECT_EQ(model.Stats(generator, 3), (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(model.Stats(queue, 2), (std::vector<double>{0, 2}));
    EXPECT_EQ(sink.GetNumberArrived(), 0.0);
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);
}

}  // namespace
