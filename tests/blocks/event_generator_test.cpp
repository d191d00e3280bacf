// The Event-Based Entity Generator's own rules, with its input updated by hand: function
// calls, holding one blocked entity, the order of generation and pull at one instant, and
// its statistics.
#include "block_model.h"

#include "blocks/EventBasedEntityGenExecBlock.h"

#include "core/DesSignalInport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

enum Param { kGenerateUpon = 1, kSpecifyPriority = 3, kPriority = 4 };
enum Upon { kSampleTimeHit = 0, kFunctionCall = 3 };

class EventGeneratorTest : public testing::Test {
protected:
    EventBasedEntityGenExecBlock& AddGenerator(std::vector<std::pair<int, double>> changes)
    {
        // EntityType, GenerateEntitiesUpon, SignalEdgeType, SpecifyEventPriority,
        // EventPriority, AllowBlocking, ResponseDuringBlockage, the three statistics
        std::vector<double> params = {0, kSampleTimeHit, 0, 0, 300, 1, 0, 1, 1, 1};
        for (auto [index, value] : changes)
            params[index] = value;
        auto& generator = model.Add<EventBasedEntityGenExecBlock>(params);
        model.Link(generator, gate);
        return generator;
    }
    void Update(EventBasedEntityGenExecBlock& generator, double value)
    {
        generator.GetSignalInport(0)->Update(&value);
    }
    std::vector<double> Stats(EventBasedEntityGenExecBlock& generator)
    {
        return model.Stats(generator, 3);  // #d, pe, w
    }

    BlockModel model;
    GateSinkBlock& gate = model.AddTestBlock<GateSinkBlock>();
};

TEST_F(EventGeneratorTest, EveryFunctionCallGenerates)
{
    auto& generator = AddGenerator({{kGenerateUpon, kFunctionCall}});
    model.Begin();
    // A function call reaches the input as an update of 0.0: no change, and no edge.
    auto call = [&] { Update(generator, 0); };
    model.At(1, [&] { call(); call(); });
    model.At(2, call);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{1, 1, 2}));
    EXPECT_EQ(model.Stat(generator, 0), 3);
}

// Blocked at 1 it holds the entity; the request at 2 makes nothing; the pull at 3 takes the
// held entity; a pull with nothing held changes nothing. "w": departures at 3 and 5.
TEST_F(EventGeneratorTest, HoldsOneBlockedEntityUntilDownstreamPulls)
{
    gate.Close();
    auto& generator = AddGenerator({});
    model.Begin();
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 0, 0}));
    model.At(1, [&] { Update(generator, 1); });
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 1, 0}));
    model.At(2, [&] { Update(generator, 2); });
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 1, 0}));
    model.At(3, [&] { gate.Open(); });
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{3}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{1, 0, 0}));
    model.At(4, [&] { gate.Open(); });
    model.At(5, [&] { Update(generator, 3); });
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{3, 5}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{2, 0, 2}));
}

// A request and a pull at one instant, with one entity held: at priority -2 the request comes
// first and is dropped, then the pull (-1) takes the held entity; at priority 300 the pull
// comes first, and the request then finds the way free.
TEST_F(EventGeneratorTest, WithoutItsPriorityARequestRunsBeforeAPullAtTheSameInstant)
{
    for (const auto& [specify, departed] : {std::pair{0.0, 1.0}, std::pair{1.0, 2.0}}) {
        SCOPED_TRACE(specify);
        BlockModel m;
        GateSinkBlock& closed = m.AddTestBlock<GateSinkBlock>(false);
        auto& generator = m.Add<EventBasedEntityGenExecBlock>(
            std::vector<double>{0, kSampleTimeHit, 0, specify, 300, 1, 0, 1, 1, 1});
        m.Link(generator, closed);
        m.Begin();
        m.At(1, [&] { Update(generator, 1); });
        m.At(2, [&] {
            closed.Open();
            Update(generator, 2);
        });
        EXPECT_EQ(m.Stat(generator, 0), departed);
        EXPECT_EQ(m.Stat(generator, 1), 0);
    }
}

TEST_F(EventGeneratorTest, WithNothingConnectedEveryEntityIsDeletedAndCounted)
{
    BlockModel alone;
    auto& generator = alone.Add<EventBasedEntityGenExecBlock>(
        std::vector<double>{0, kSampleTimeHit, 0, 0, 300, 1, 0, 1, 1, 1});
    alone.Begin();
    alone.At(1, [&] { Update(generator, 1); });
    alone.At(2, [&] { Update(generator, 1); });
    EXPECT_EQ(alone.Stat(generator, 0), 2);
}

}  // namespace
