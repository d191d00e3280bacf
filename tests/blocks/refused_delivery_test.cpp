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

std::vector<double> GeneratorOnce()
{
    std::vector<double> params = GeneratorDefaults();
    params[5] = 100;  // Period: one entity at 0 within the test
    return params;
}

// What a sender shows after each step: its departures, what it holds, what arrived.
using Observation = std::vector<double>;

struct RefusalCase {
    const char* name;
    // Builds sender(s) before picky and returns what to observe.
    std::function<std::function<Observation()>(BlockModel&, PickySinkBlock&)> build;
};

class RefusedDeliveryTest : public ::testing::TestWithParam<RefusalCase> {};

// The receiver refuses at 0 (the first offer), at 1 and at 2 (pulls); at 3 it takes the
// entity through a pull. Until then the sender keeps it and counts no departure.
TEST_P(RefusedDeliveryTest, TheSenderKeepsTheEntityAndCountsNothing)
{
    BlockModel model;
    auto& picky = model.AddTestBlock<PickySinkBlock>();
    picky.SetRefusing(true);
    const std::function<Observation()> observe = GetParam().build(model, picky);
    model.Begin();
    model.RunUntil(0);
    std::vector<Observation> seen{observe()};
    for (double t : {1.0, 2.0}) {
        model.At(t, [&] { picky.Pull(); });
        seen.push_back(observe());
    }
    model.At(3, [&] {
        picky.SetRefusing(false);
        picky.Pull();
    });
    seen.push_back(observe());
    EXPECT_EQ(picky.Refusals(), 3);
    EXPECT_EQ(seen, (std::vector<Observation>{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 1}}));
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
