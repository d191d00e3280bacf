// The Infinite Server and the N-Server: service, pending entities, peeks and pulls.
#include "block_model.h"

#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/InfiniteServerExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

enum ServerOutput { kDeparted, kNumberInBlock, kPendingPresent, kNumberPending, kAverageWait };

// Entities every 1 from 0 into a server whose downstream gate the test opens and closes.
class ServerTest : public testing::Test {
protected:
    template <class Server>
    Server& Build(std::vector<double> serverParams, bool gateOpen, bool withQueue = false)
    {
        auto& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
        auto& server = model.Add<Server>(std::move(serverParams));
        gate = &model.AddTestBlock<GateSinkBlock>(gateOpen);
        if (withQueue) {
            queue = &model.Add<FIFOQueueExecBlock>(QueueDefaults(kInf));
            model.Link(generator, *queue);
            model.Link(*queue, server);
        } else {
            model.Link(generator, server);
        }
        model.Link(server, *gate);
        model.Begin();
        return server;
    }
    PeekResult Peek(int mode) { return gate->In().PeekPeers(mode); }

    BlockModel model;
    GateSinkBlock* gate = nullptr;
    FIFOQueueExecBlock* queue = nullptr;
};

TEST_F(ServerTest, InfiniteServerDefaultsServeEachEntityForOne)
{
    auto& server = Build<InfiniteServerExecBlock>(InfiniteServerDefaults(), true);
    model.RunUntil(1);
    // The completion of 0 (priority 500) runs after the arrival of 1 (300) at time 1.
    EXPECT_EQ(model.Stats(server, 6), (std::vector<double>{1, 1, 0, 0, 1, 0}));
    model.RunUntil(5);
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model.Stat(server, kAverageWait), 1);
}

TEST_F(ServerTest, ServiceTimeZeroCompletesAfterTheArrivalsOfThatTime)
{
    auto& server = Build<InfiniteServerExecBlock>(InfiniteServerDefaults(0), true);
    model.RunUntil(2);
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(model.Stat(server, kNumberInBlock), 0);
}

// Closed downstream: completions at 1 and 2 become pending. Both servers answer peeks alike;
// a pull takes the entity at the cursor (infinite server) or the first (N-server), and
// after a walk past the last pending entity the infinite server takes the first. The wait
// of the departing entity shows in "w" (one departure at 2.5: w is that wait).
struct PullCase {
    const char* name;
    std::vector<int> peeks;  // modes, in order
    double infiniteServerWait;
    double nServerWait;
};

class PendingPullTest : public ServerTest, public testing::WithParamInterface<PullCase> {
protected:
    template <class Server>
    double WaitOfPulledEntity(std::vector<double> params)
    {
        auto& server = Build<Server>(std::move(params), false);
        model.RunUntil(2.2);
        EXPECT_EQ(model.Stats(server, 4), (std::vector<double>{0, 3, 1, 2}));
        model.At(2.5, [&] {
            for (int mode : GetParam().peeks)
                Peek(mode);
            gate->Open();
        });
        EXPECT_EQ(model.Stats(server, 4), (std::vector<double>{1, 2, 1, 1}));
        return model.Stat(server, kAverageWait);
    }
};

TEST_P(PendingPullTest, InfiniteServer)
{
    EXPECT_EQ(WaitOfPulledEntity<InfiniteServerExecBlock>(InfiniteServerDefaults()),
              GetParam().infiniteServerWait);
}

TEST_P(PendingPullTest, NServer)
{
    EXPECT_EQ(WaitOfPulledEntity<NServerExecBlock>(NServerDefaults(kInf)), GetParam().nServerWait);
}

INSTANTIATE_TEST_SUITE_P(Peeks, PendingPullTest,
                         testing::Values(PullCase{"none", {}, 2.5, 2.5},
                                         PullCase{"first", {0}, 2.5, 2.5},
                                         PullCase{"second", {0, 1}, 1.5, 2.5},
                                         PullCase{"pastTheLast", {0, 1, 1, 1}, 2.5, 2.5},
                                         PullCase{"rewound", {0, 1, 2}, 2.5, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerTest, PeeksAnswerTheCursorAndWhetherMoreArePending)
{
    Build<InfiniteServerExecBlock>(InfiniteServerDefaults(), false);
    EXPECT_EQ(Peek(0).event, nullptr);  // nothing pending
    model.RunUntil(2.2);
    const PeekResult first = Peek(0);
    const PeekResult second = Peek(1);
    const PeekResult past = Peek(1);
    EXPECT_NE(first.event, nullptr);
    EXPECT_NE(second.event, nullptr);
    EXPECT_NE(first.event, second.event);
    EXPECT_EQ(past.event, nullptr);
    EXPECT_TRUE(first.more && second.more && past.more);
    EXPECT_EQ(Peek(2).event, nullptr);
    EXPECT_EQ(Peek(7).event, nullptr);
}

// N = 2 behind an unbounded queue, service 1, downstream closed:
//   0 and 1 pass into service at 0 and 1; their completions at 1 and 2 find downstream
//   blocked: pending ("#pe" 1, then 2); the block is full, its input blocked, so 2 and 3
//   wait in the queue. The pull at 3.5 releases 0 (wait 3.5) and, the block having been
//   full, pulls 2 from the queue at once (its completion at 4.5).
TEST_F(ServerTest, NServerFullOfPendingEntitiesRefillsOnePerDownstreamPull)
{
    auto& server = Build<NServerExecBlock>(NServerDefaults(2), false, true);
    model.RunUntil(1);
    EXPECT_EQ(model.Stats(server, 4), (std::vector<double>{0, 2, 1, 1}));
    model.RunUntil(3);
    EXPECT_EQ(model.Stats(server, 4), (std::vector<double>{0, 2, 1, 2}));
    EXPECT_EQ(model.Stat(*queue, 1), 2);  // "#n"
    model.At(3.5, [&] { gate->Open(); });
    EXPECT_EQ(model.Stats(server, 5), (std::vector<double>{1, 2, 1, 1, 3.5}));
    EXPECT_EQ(model.Stat(*queue, 1), 1);
    EXPECT_EQ(server.GetNumberInService(), 1u);
    EXPECT_EQ(model.subgraph.GetNextEventTime(), 4.0);
    model.At(3.75, [&] { gate->Close(); });
    model.RunUntil(4.5);
    EXPECT_EQ(model.Stats(server, 4), (std::vector<double>{1, 2, 1, 2}));
}

TEST_F(ServerTest, NServerOfOneServesOneAtATimeFromItsQueue)
{
    auto& server = Build<NServerExecBlock>(NServerDefaults(1, 1.5), true, true);
    model.RunUntil(7);
    EXPECT_EQ(gate->Arrivals(), (std::vector<double>{1.5, 3, 4.5, 6}));
    EXPECT_EQ(model.Stat(server, kNumberInBlock), 1);
}

TEST_F(ServerTest, ANaNNumberOfServersNeverHasRoom)
{
    auto& server = Build<NServerExecBlock>(NServerDefaults(kNaN), true, true);
    model.RunUntil(3);
    EXPECT_EQ(model.Stat(server, kNumberInBlock), 0);
    EXPECT_EQ(model.Stat(*queue, 1), 4);
}

}  // namespace
