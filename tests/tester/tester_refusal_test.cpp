// Deliveries that the receiver refuses after it said it could take them: the testers keep the
// entity where it was and count nothing, as the library's senders do.
#include "blocks/block_model.h"

#include "blocks/TimeBasedEntityGenExecBlock.h"
#include "tester/TesterFIFOQueueExecBlock.h"
#include "tester/TesterGetAttributeExecBlock.h"
#include "tester/TesterNServerExecBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

class TesterRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TesterRefusal, TheSenderKeepsTheEntityAndCountsNothing)
{
    const RefusalRun run = RunRefusals(GetParam());
    EXPECT_EQ(run.refusals, 3);
    EXPECT_EQ(run.arrivals, 1);
    EXPECT_EQ(run.seen, kKeptThenTaken);
}

TesterFIFOQueueExecBlock& AddQueue(BlockModel& m)
{
    auto& gen = m.Add<TimeBasedEntityGenExecBlock>(GeneratorOnce());
    auto& queue = m.Add<TesterFIFOQueueExecBlock>(std::vector<double>{25, 0, 1, 1, 1});
    m.Link(gen, queue);
    return queue;
}

INSTANTIATE_TEST_SUITE_P(
    Senders, TesterRefusal,
    ::testing::Values(
        // Offered by the head change at 0, then pulled: "#d", "#n", arrivals. The refused head
        // is not offered again by the head change its departure scheduled.
        RefusalCase{"FIFOQueue",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& queue = AddQueue(m);
                        m.Link(queue, picky);
                        return [&m, &queue, &picky] {
                            return Observation{m.Stat(queue, 0), m.Stat(queue, 1),
                                               static_cast<double>(picky.Arrivals())};
                        };
                    }},
        // Offered at the end of service (at 0.5), then pulled while pending: "#d", "#n",
        // "#pe" (pending from 0.5 to 3).
        RefusalCase{"NServer",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& gen = m.Add<TimeBasedEntityGenExecBlock>(GeneratorOnce());
                        auto& server = m.Add<TesterNServerExecBlock>(
                            std::vector<double>{1, 500, 0, 1, 1, 1, 1});
                        auto& times = m.AddTestBlock<SignalSourceBlock>(std::vector<double>{0.5});
                        m.Link(gen, server);
                        m.Link(server, picky);
                        m.SignalLine(times, server);
                        return [&m, &server] {
                            return Observation{m.Stat(server, 0), m.Stat(server, 1),
                                               1.0 - m.Stat(server, 2)};
                        };
                    }},
        // Passed through the getter from the queue: the queue keeps it, the getter counts
        // nothing: queue "#d", "#n", getter "#d".
        RefusalCase{"GetAttribute",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& queue = AddQueue(m);
                        auto& get = m.Add<TesterGetAttributeExecBlock>(
                            std::vector<double>{0, 1, 0, 1});  // missing: the default, 0
                        m.Link(queue, get);
                        m.Link(get, picky);
                        return [&m, &queue, &get] {
                            return Observation{m.Stat(queue, 0), m.Stat(queue, 1), m.Stat(get, 0)};
                        };
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
