// The Time-Based Entity Generator's timing, blocking responses and run-time errors.
#include "block_model.h"

#include "blocks/EntitySinkExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace blocktest;

namespace {

enum GeneratorParam {
    kResponseWhenBlocked = 1,
    kResponseWhenUnblocked = 2,
    kGenerateEntitiesUpon = 3,
    kDistribution = 4,
    kPeriod = 5,
    kAtStart = 11,
};

class GeneratorTest : public testing::Test {
protected:
    TimeBasedEntityGenExecBlock& AddGenerator(std::vector<std::pair<int, double>> changes)
    {
        std::vector<double> params = GeneratorDefaults();
        for (auto [index, value] : changes)
            params[index] = value;
        auto& generator = model.Add<TimeBasedEntityGenExecBlock>(params);
        model.Link(generator, gate);
        return generator;
    }
    // Intergeneration times pulled from a signal source on "t".
    TimeBasedEntityGenExecBlock& AddSignalDrivenGenerator(std::vector<double> values)
    {
        auto& source = model.AddTestBlock<SignalSourceBlock>(std::move(values));
        auto& generator = AddGenerator({{kGenerateEntitiesUpon, 1}});
        model.SignalLine(source, generator);
        return generator;
    }
    std::vector<double> Stats(TimeBasedEntityGenExecBlock& generator)
    {
        return model.Stats(generator, 3);  // #d, pe, w
    }

    BlockModel model;
    GateSinkBlock& gate = model.AddTestBlock<GateSinkBlock>();
};

TEST_F(GeneratorTest, DefaultsGenerateAtEveryIntegerTime)
{
    auto& generator = AddGenerator({});
    model.Begin();
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 0, 0}));  // the initial-value pass
    model.RunUntil(0);
    EXPECT_EQ(Stats(generator), (std::vector<double>{1, 0, 0}));  // no interval yet
    model.RunUntil(4);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{5, 0, 1}));
    model.RunUntil(5);
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 1u);
}

TEST_F(GeneratorTest, WithoutGenerationAtStartTheFirstEntityComesAfterTheFirstDraw)
{
    auto& generator = AddGenerator({{kAtStart, 0}, {kPeriod, 2.5}});
    model.Begin(1.0);
    model.RunUntil(9);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{3.5, 6, 8.5}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{3, 0, 2.5}));  // the start interval never counts
}

// A zero read at time 0 puts the next entity at 1e-11; a zero read later is kept.
TEST_F(GeneratorTest, AZeroIntervalDrawnAtTimeZeroBecomesTiny)
{
    AddSignalDrivenGenerator({0, 0, 2});
    model.Begin();
    model.RunUntil(3);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{0, 1e-11, 1e-11, 2 + 1e-11}));
}

TEST_F(GeneratorTest, AZeroFirstDrawWithoutGenerationAtStartGivesAnEntityAtZero)
{
    auto& source = model.AddTestBlock<SignalSourceBlock>(std::vector<double>{0, 1});
    auto& generator = AddGenerator({{kGenerateEntitiesUpon, 1}, {kAtStart, 0}});
    model.SignalLine(source, generator);
    model.Begin();
    model.RunUntil(2);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{0, 1, 2}));
}

// Closed until 2: the entity of 0 waits ("pe" 1) and no generation follows; the pull at 2
// lets it out at once and the next comes at 3.
TEST_F(GeneratorTest, PauseWithImmediateRestartReleasesTheHeldEntityAtThePull)
{
    gate.Close();
    auto& generator = AddGenerator({});
    model.Begin();
    model.RunUntil(1.5);
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);
    model.At(2, [&] { gate.Open(); });
    EXPECT_EQ(Stats(generator), (std::vector<double>{1, 0, 0}));
    model.RunUntil(4);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{2, 3, 4}));
}

// First generation at 1 (no generation at start, period 1), held; the pull at 2 schedules
// the restart at 3, which finds the gate closed again and holds the entity; the pull at 4
// lets it out at 5, and the next generation follows at 6.
TEST_F(GeneratorTest, DelayedRestartHoldsAgainWhenStillBlocked)
{
    gate.Close();
    auto& generator = AddGenerator({{kResponseWhenUnblocked, 1}, {kAtStart, 0}});
    model.Begin();
    model.RunUntil(1);
    model.At(2, [&] {
        gate.Open();
    });
    model.At(2.5, [&] { gate.Close(); });
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 1, 0}));
    model.RunUntil(3);
    EXPECT_TRUE(generator.IsHoldingEntity());
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 0u);
    model.At(4, [&] { gate.Open(); });
    EXPECT_TRUE(gate.Arrivals().empty());
    model.RunUntil(6);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{5, 6}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{2, 0, 1}));
}

// Held at 3 (period 3, no generation at start); the pull at 4 schedules the restart at 7.
// Pulls while it waits in the calendar must leave its event alone: the entity leaves once.
TEST_F(GeneratorTest, PullsWhileARestartIsPendingDoNothing)
{
    gate.Close();
    auto& generator = AddGenerator({{kResponseWhenUnblocked, 1}, {kAtStart, 0}, {kPeriod, 3}});
    model.Begin();
    model.At(4, [&] { gate.Open(); });
    model.At(5, [&] {
        DesEvent* none = nullptr;
        gate.In().RequestFromPeers(none);
        gate.In().RequestFromPeers(none);
    });
    EXPECT_EQ(Stats(generator), (std::vector<double>{0, 1, 0}));
    model.RunUntil(9);
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{7}));
    EXPECT_EQ(Stats(generator), (std::vector<double>{1, 0, 0}));
}

// The subgraph deletes the pending restart with the calendar; the generator's store, which
// also lists it, must not delete it again.
TEST_F(GeneratorTest, ARunEndingWithARestartPendingDeletesItOnce)
{
    gate.Close();
    auto& generator = AddGenerator({{kResponseWhenUnblocked, 1}, {kAtStart, 0}, {kPeriod, 3}});
    model.Begin();
    model.At(4, [&] { gate.Open(); });
    EXPECT_TRUE(generator.IsHoldingEntity());
    EXPECT_EQ(model.subgraph.GetNumPendingEvents(), 1u);
}

TEST_F(GeneratorTest, ErrorResponseEndsTheRunAtTheFirstBlockedGeneration)
{
    gate.Close();
    AddGenerator({{kResponseWhenBlocked, 1}});
    model.Begin();
    EXPECT_EQ(RaisedDiagnostic([&] { model.RunUntil(0); }),
              "Halvex:DES_MASK_Numeric: OUT port blocking not allowed");
}

TEST_F(GeneratorTest, ANegativeIntervalFromThePortIsARunTimeError)
{
    AddSignalDrivenGenerator({1, -1});
    model.Begin();
    EXPECT_EQ(RaisedDiagnostic([&] { model.RunUntil(5); }),
              "Halvex:InvalidIntergenerationTime: Intergeneration time cannot be negative");
    EXPECT_EQ(gate.Arrivals(), (std::vector<double>{0, 1}));
}

TEST_F(GeneratorTest, ANegativeFirstDrawIsReportedAtStart)
{
    auto& source = model.AddTestBlock<SignalSourceBlock>(std::vector<double>{-2});
    auto& generator = AddGenerator({{kGenerateEntitiesUpon, 1}, {kAtStart, 0}});
    model.SignalLine(source, generator);
    EXPECT_EQ(RaisedDiagnostic([&] { model.Begin(); }),
              "Halvex:InvalidIntergenerationTime: Intergeneration time cannot be negative");
}

TEST_F(GeneratorTest, WithNothingConnectedEveryEntityIsDeletedAndCounted)
{
    BlockModel alone;
    auto& generator = alone.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
    alone.Begin();
    alone.RunUntil(3);
    EXPECT_EQ(alone.Stat(generator, 0), 4);
}

TEST_F(GeneratorTest, DistributionsDrawFromTheirSeededGenerators)
{
    // Uniform on [2, 3]: every interval within the range; the same seed repeats the run.
    std::vector<std::vector<double>> runs;
    for (int run = 0; run < 2; ++run) {
        BlockModel drawn;
        std::vector<double> params = GeneratorDefaults();
        params[kDistribution] = 1;
        params[7] = 2;
        params[8] = 3;
        auto& generator = drawn.Add<TimeBasedEntityGenExecBlock>(params);
        auto& sink = drawn.AddTestBlock<GateSinkBlock>();
        drawn.Link(generator, sink);
        drawn.Begin();
        drawn.RunUntil(30);
        runs.push_back(sink.Arrivals());
    }
    ASSERT_GT(runs[0].size(), 10u);
    for (std::size_t i = 1; i < runs[0].size(); ++i) {
        EXPECT_GE(runs[0][i] - runs[0][i - 1], 2.0);
        EXPECT_LE(runs[0][i] - runs[0][i - 1], 3.0);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
