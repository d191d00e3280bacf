// Deliveries that the receiver refuses after it said it could take them: every sender keeps
// the entity where it was and counts no departure.
#include "block_model.h"

#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

class RefusedDeliveryTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedDeliveryTest, TheSenderKeepsTheEntityAndCountsNothing)
{
    const RefusalRun run = RunRefusals(GetParam());
    EXPECT_EQ(run.refusals, 3);
    EXPECT_EQ(run.seen, kKeptThenTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, RefusedDeliveryTest,
    ::testing::Values(
        // Offered straight through the empty queue, then pulled: "#d", "#n".
        RefusalCase{"FIFOQueue",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& gen = m.Add<TimeBasedEntityGenExecBlock>(GeneratorOnce());
                        auto& queue = m.Add<FIFOQueueExecBlock>(QueueDefaults());
                        m.Link(gen, queue);
                        m.Link(queue, picky);
                        return [&m, &queue, &picky] {
                            return Observation{m.Stat(queue, 0), m.Stat(queue, 1),
                                               static_cast<double>(picky.Arrivals())};
                        };
                    }},
        // Offered at the end of service (at 0.5), then pulled while pending: "#d", "#n".
        RefusalCase{"NServer",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& gen = m.Add<TimeBasedEntityGenExecBlock>(GeneratorOnce());
                        auto& server = m.Add<NServerExecBlock>(NServerDefaults(1, 0.5));
                        m.Link(gen, server);
                        m.Link(server, picky);
                        return [&m, &server, &picky] {
                            return Observation{m.Stat(server, 0), m.Stat(server, 1),
                                               static_cast<double>(picky.Arrivals())};
                        };
                    }},
        // Offered when generated, then pulled while held: "#d", "pe".
        RefusalCase{"TimeBasedEntityGen",
                    [](BlockModel& m, PickySinkBlock& picky) -> std::function<Observation()> {
                        auto& gen = m.Add<TimeBasedEntityGenExecBlock>(GeneratorOnce());
                        m.Link(gen, picky);
                        return [&m, &gen, &picky] {
                            return Observation{m.Stat(gen, 0), m.Stat(gen, 1),
                                               static_cast<double>(picky.Arrivals())};
                        };
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
