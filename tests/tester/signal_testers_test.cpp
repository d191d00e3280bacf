// The testers at the signal side, in whole models: the generator on signal-based events, and
// the random-number and sequence testers pulled on request.
#include "blocks/library_models.h"

#include "core/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

struct GenerateCase {
    DialogTexts texts;
    std::vector<double> departed;  // "#d" at 0, 0.5, ..., 4
};

class TesterGeneratorUpdates : public testing::TestWithParam<GenerateCase> {};

TEST_P(TesterGeneratorUpdates, GeneratesOnTheChosenUpdatesOfThePulse)
{
    EXPECT_EQ(DepartedOnPulse("TesterEvtEntGen", "TesterEntitySink", GetParam().texts),
              GetParam().departed);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, TesterGeneratorUpdates,
    testing::Values(
        GenerateCase{{{"GenerateEntitiesUpon", "Sample-time hit from port ts"}},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // The default: a rising value change, at 2 and 4.
        GenerateCase{{}, {0, 0, 0, 0, 1, 1, 1, 1, 2}},
        GenerateCase{{{"SignalEdgeType", "Falling"}}, {0, 0, 1, 1, 1, 1, 2, 2, 2}},
        GenerateCase{{{"GenerateEntitiesUpon", "Trigger from port tr"},
                      {"SignalEdgeType", "Either"}},
                     {0, 0, 1, 1, 2, 2, 3, 3, 4}},
        GenerateCase{{{"SpecifyEventPriority", "on"}, {"EventPriority", "1"}},
                     {0, 0, 0, 0, 1, 1, 1, 1, 2}}));

// The tester has no pending store: behind a closed sink the first generation deletes its
// entity and ends the run; nothing is counted.
TEST(TesterGenerator, ABlockedOutputEndsTheRunAfterTheEntityIsDeleted)
{
    HostModel m;
    AddPulse(m);
    m.Add("TesterEvtEntGen", "Gen",
          {{"GenerateEntitiesUpon", "Sample-time hit from port ts"}, {"StatNumberDeparted", "On"}});
    m.Add("TesterEntitySink", "Sink", {{"PathOpen", "off"}, {"StatNumberArrived", "On"}});
    m.Signal("In", 0, "Gen", 0);
    m.Entity("Gen", "Sink");
    m.Log("Gen", 0, "departed");
    m.model.setTimes(0, 4);
    try {
        m.model.simulate();
        FAIL() << "the run went on";
    } catch (const knsvDiagnosticException& e) {
        const knsvDiagnosticItem& item = e.diagnostic().items.at(0);
        EXPECT_EQ(item.identifier + ": " + item.message,
                  "HalvexDDv2:BlockError: OUT port blocking not allowed");
        EXPECT_EQ(m.model.blockPaths(item), "model/Gen");
    }
    EXPECT_EQ(m.model.currentTime(), 0.0);
}

// Without a line at its entity output every generated entity is deleted on delivery, and
// still counted.
TEST(TesterGenerator, AnUnconnectedOutputStillCountsEachEntity)
{
    HostModel m;
    AddPulse(m);
    m.Add("TesterEvtEntGen", "Gen",
          {{"GenerateEntitiesUpon", "Sample-time hit from port ts"}, {"StatNumberDeparted", "On"}});
    m.Signal("In", 0, "Gen", 0);
    m.Log("Gen", 0, "departed");
    m.model.setTimes(0, 1);
    m.model.simulate();
    EXPECT_EQ(m.Table().back(), (std::vector<double>{1, 3}));
}

TEST(TesterSequence, CyclesThroughItsElementsForAsLongAsRequestsCome)
{
    const struct {
        const char* text;
        std::vector<double> values;
    } cases[] = {
        {"[3 1 4 2 1 7 5 2].'", {3, 1, 4, 2, 1, 7, 5, 2, 3}},
        {"[5]", {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"[1 2 3]", {1, 2, 3, 1, 2, 3, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PulledValues("TesterSequenceGen", {{"VectorOutputValues", c.text}}), c.values);
    }
}

// The tester lists its distributions in its own order; its draws are those of the core's
// generators with the same seed and parameters, from the start of the sequence in every run.
TEST(TesterRandomNumber, DrawsTheCoreGeneratorsSequences)
{
    const struct {
        DialogTexts texts;
        std::shared_ptr<RNGBase> generator;
    } cases[] = {
        {{{"Distribution", "Uniform continuous"}},
         std::make_shared<RNGUniformContinuous>(12345, 0, 1)},
        {{{"Distribution", "Uniform continuous"}, {"Seed", "99"}},
         std::make_shared<RNGUniformContinuous>(99, 0, 1)},
        {{{"Distribution", "Uniform discrete"}, {"Minimum", "1"}, {"Maximum", "6"},
          {"NumPoints", "6"}, {"Seed", "0"}},
         std::make_shared<RNGUniformDiscrete>(0, 1, 6, 6)},
        {{{"Distribution", "Exponential"}, {"Mean", "2.5"}, {"Seed", "7"}},
         std::make_shared<RNGExponential>(7, 2.5)},
    };
    std::vector<double> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.back().second);
        c.generator->Reset();
        std::vector<double> expected;
        for (int k = 0; k < 9; ++k)
            expected.push_back(c.generator->Draw());
        EXPECT_EQ(PulledValues("TesterRandomNumberGen", c.texts), expected);
        if (first.empty())
            first = expected;
        else
            EXPECT_NE(expected, first);
    }
    EXPECT_EQ(PulledValues("TesterRandomNumberGen", {}), first);
}

}  // namespace
