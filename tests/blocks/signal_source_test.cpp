// The blocks that produce a value on request, pulled by a signal latch that writes at every
// update of a pulse sampled every 0.5 (nine writes from 0 to 4): each write pulls once.
#include "library_models.h"

#include "core/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// The latch's memory after each of the nine writes.
std::vector<double> PulledValues(const std::string& sourceType, const DialogTexts& texts)
{
    HostModel m;
    m.Add("PulseGenerator", "Pulse", {{"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "In");
    m.Add(sourceType, "Source", texts);
    m.Add("SignalLatch", "Latch",
          {{"WriteUpon", "Sample-time hit from port wts"}, {"ReportMemUponWrite", "on"}});
    m.Signal("Pulse", 0, "In", 0);
    m.Signal("In", 0, "Latch", 0);
    m.Signal("In", 0, "Latch", 1);
    m.Signal("Source", 0, "Latch", 2);
    m.Log("Latch", 1, "mem");
    m.model.setTimes(0, 4);
    m.model.simulate();
    std::vector<double> values;
    for (const std::vector<double>& row : m.Table())
        values.push_back(row.at(1));
    return values;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SequenceGen, AfterTheLastElementEachRuleGivesItsValue)
{
    const struct {
        const char* rule;
        std::vector<double> values;
    } cases[] = {
        {"Cyclic repetition", {4, 2, 7, 4, 2, 7, 4, 2, 7}},
        {"Holding final value", {4, 2, 7, 7, 7, 7, 7, 7, 7}},
        {"Setting to infinity", {4, 2, 7, kInf, kInf, kInf, kInf, kInf, kInf}},
        {"Setting to zero", {4, 2, 7, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PulledValues("SequenceGen", {{"VectorOutputValues", "[4 2 7]"},
                                               {"FormOutputOpt", c.rule}}),
                  c.values);
    }
}

TEST(SequenceGen, TheDefaultColumnRunsInOrderThenStartsOver)
{
    EXPECT_EQ(PulledValues("SequenceGen", {}),
              (std::vector<double>{3, 1, 4, 2, 1, 7, 5, 2, 3}));
    EXPECT_EQ(PulledValues("SequenceGen", {{"VectorOutputValues", "5"}}),
              std::vector<double>(9, 5.0));
}

// The block's draws are those of the core's generators with the same seed and parameters,
// bit for bit, from the start of the sequence.
TEST(RandomNumberGen, DrawsTheCoreGeneratorsSequences)
{
    const struct {
        DialogTexts texts;
        std::shared_ptr<RNGBase> generator;
    } cases[] = {
        {{{"Mean", "2.5"}, {"Seed", "7"}}, std::make_shared<RNGExponential>(7, 2.5)},
        {{{"Distribution", "Uniform"}, {"Minimum", "-1"}, {"Maximum", "3"}},
         std::make_shared<RNGUniformContinuous>(12345, -1, 3)},
        {{{"Distribution", "Discrete uniform"}, {"Minimum", "1"}, {"Maximum", "6"},
          {"NumPoints", "6"}, {"Seed", "0"}},
         std::make_shared<RNGUniformDiscrete>(0, 1, 6, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front().second);
        c.generator->Reset();
        std::vector<double> expected;
        for (int k = 0; k < 9; ++k)
            expected.push_back(c.generator->Draw());
        EXPECT_EQ(PulledValues("RandomNumberGen", c.texts), expected);
    }
}

// Two pulls at one instant draw twice: two latches written by the same update.
TEST(RandomNumberGen, TwoPullsAtOneInstantGiveTwoDraws)
{
    HostModel m;
    m.Add("Constant", "One");
    m.Add("KR2HXGateway", "In");
    m.Add("RandomNumberGen", "Source", {{"Distribution", "Uniform"}});
    m.Signal("One", 0, "In", 0);
    for (const char* latch : {"A", "B"}) {
        m.Add("SignalLatch", latch,
              {{"WriteUpon", "Sample-time hit from port wts"}, {"ReportMemUponWrite", "on"}});
        m.Signal("In", 0, latch, 0);
        m.Signal("In", 0, latch, 1);
        m.Signal("Source", 0, latch, 2);
        m.Log(latch, 1, std::string(latch) + ".mem");
    }
    m.model.setTimes(0, 0);
    m.model.simulate();
    RNGUniformContinuous reference(12345, 0, 1);
    reference.Reset();
    const double first = reference.Draw();
    const double second = reference.Draw();
    ASSERT_EQ(m.Table().size(), 1u);
    EXPECT_EQ(m.Table()[0], (std::vector<double>{0, first, second}));
}

}  // namespace
