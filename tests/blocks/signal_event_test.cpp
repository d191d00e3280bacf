// Whole models of the blocks that react to signal-based events, driven by host sources
// through a data gateway, against hand-calculated tables.
#include "library_models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

using Table = std::vector<std::vector<double>>;

// A pulse of amplitude 1 and period 2, high for the first half, sampled every 0.5: 1 on
// [0, 1), 0 on [1, 2), 1 on [2, 3) ... into the subgraph through the gateway "In". The
// initial-value pass records the value at 0, so the first update, at 0, is no change.
void AddPulse(HostModel& m)
{
    m.Add("PulseGenerator", "Pulse", {{"Period", "2"}, {"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "In");
    m.Signal("Pulse", 0, "In", 0);
}

// "#d" of a generator that generates on every update of its input: how often its source
// published.
void AddCountingGenerator(HostModel& m, const std::string& name)
{
    m.Add("EvtEntGen", name,
          {{"GenerateEntitiesUpon", "Sample-time hit from port ts"}, {"StatNumberDeparted", "On"}});
    m.Add("EntitySink", name + ".sink");
    m.Entity(name, name + ".sink");
}

struct GenerateCase {
    DialogTexts texts;
    std::vector<double> departed;  // "#d" at 0, 0.5, ..., 4
};

class GeneratorUponSignalTest : public testing::TestWithParam<GenerateCase> {};

TEST_P(GeneratorUponSignalTest, GeneratesOnTheChosenUpdatesOfThePulse)
{
    HostModel m;
    AddPulse(m);
    DialogTexts texts = GetParam().texts;
    texts.push_back({"StatNumberDeparted", "On"});
    m.Add("EvtEntGen", "Gen", texts);
    m.Add("EntitySink", "Sink");
    m.Signal("In", 0, "Gen", 0);
    m.Entity("Gen", "Sink");
    m.Log("Gen", 0, "departed");
    m.model.setTimes(0, 4);
    m.model.simulate();
    Table expected;
    for (std::size_t k = 0; k < GetParam().departed.size(); ++k)
        expected.push_back({0.5 * static_cast<double>(k), GetParam().departed[k]});
    EXPECT_EQ(m.Table(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, GeneratorUponSignalTest,
    testing::Values(
        // Every update, the first one at 0 included.
        GenerateCase{{{"GenerateEntitiesUpon", "Sample-time hit from port ts"}},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Rises at 2 and 4, falls at 1 and 3.
        GenerateCase{{{"GenerateEntitiesUpon", "Trigger from port tr"}},
                     {0, 0, 0, 0, 1, 1, 1, 1, 2}},
        GenerateCase{{{"GenerateEntitiesUpon", "Trigger from port tr"},
                      {"SignalEdgeType", "Falling"}},
                     {0, 0, 1, 1, 1, 1, 2, 2, 2}},
        GenerateCase{{{"GenerateEntitiesUpon", "Trigger from port tr"},
                      {"SignalEdgeType", "Either"}},
                     {0, 0, 1, 1, 2, 2, 3, 3, 4}},
        GenerateCase{{}, {0, 0, 0, 0, 1, 1, 1, 1, 2}},  // the default: a rising value change
        GenerateCase{{{"SignalEdgeType", "Either"}}, {0, 0, 1, 1, 2, 2, 3, 3, 4}},
        // The priority changes when, not whether.
        GenerateCase{{{"SpecifyEventPriority", "on"}, {"EventPriority", "1"}},
                     {0, 0, 0, 0, 1, 1, 1, 1, 2}}));

// A trigger needs a zero crossing; a value change only a change: a step from 1 to 2 at 1.
TEST(GeneratorUponSignal, ATriggerNeedsACrossingAValueChangeDoesNot)
{
    for (const auto& [upon, departed] : {std::pair{"Trigger from port tr", 0.0},
                                         std::pair{"Change in signal from port vc", 1.0}}) {
        SCOPED_TRACE(upon);
        HostModel m;
        m.Add("Step", "Step", {{"Before", "1"}, {"After", "2"}, {"SampleTime", "0.5"}});
        m.Add("KR2HXGateway", "In");
        m.Add("EvtEntGen", "Gen", {{"GenerateEntitiesUpon", upon}, {"StatNumberDeparted", "On"}});
        m.Add("EntitySink", "Sink");
        m.Signal("Step", 0, "In", 0);
        m.Signal("In", 0, "Gen", 0);
        m.Entity("Gen", "Sink");
        m.Log("Gen", 0, "departed");
        m.model.setTimes(0, 2);
        m.model.simulate();
        EXPECT_EQ(m.Table().back(), (std::vector<double>{2, departed}));
    }
}

// Behind a closed sink the first entity waits: "pe" 1 from 0 on, and every later request is
// dropped, so "#d" stays 0.
TEST(GeneratorUponSignal, BlockedItHoldsOneEntityAndDropsTheRest)
{
    HostModel m;
    AddPulse(m);
    m.Add("EvtEntGen", "Gen",
          {{"GenerateEntitiesUpon", "Sample-time hit from port ts"},
           {"StatNumberDeparted", "On"},
           {"StatPendingEntity", "On"}});
    m.Add("EntitySink", "Sink", {{"PathOpen", "off"}});
    m.Signal("In", 0, "Gen", 0);
    m.Entity("Gen", "Sink");
    m.Log("Gen", 0, "departed");
    m.Log("Gen", 1, "pending");
    m.model.setTimes(0, 1);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 0, 1}, {0.5, 0, 1}, {1, 0, 1}}));
}

// Without "Allow OUT port blocking" the first blocked generation ends the run; the entity it
// made is stored before the error is raised, so nothing leaks.
TEST(GeneratorUponSignal, BlockedWithoutBlockingAllowedTheRunEnds)
{
    HostModel m;
    AddPulse(m);
    m.Add("EvtEntGen", "Gen",
          {{"GenerateEntitiesUpon", "Sample-time hit from port ts"}, {"AllowBlocking", "off"}});
    m.Add("EntitySink", "Sink", {{"PathOpen", "off"}});
    m.Signal("In", 0, "Gen", 0);
    m.Entity("Gen", "Sink");
    m.model.setTimes(0, 4);
    EXPECT_EQ(RaisedItem([&] { m.model.simulate(); }),
              "HalvexDDv2:BlockError: OUT port blocking not allowed");
    EXPECT_EQ(m.model.currentTime(), 0.0);
}

struct FilterCase {
    DialogTexts texts;
    double published;  // by 4: counted by a generator downstream that counts every update
};

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, PublishesOnlyTheChosenEvents)
{
    HostModel m;
    AddPulse(m);
    m.Add("EventFilter", "Filter", GetParam().texts);
    AddCountingGenerator(m, "Count");
    m.Signal("In", 0, "Filter", 0);
    m.Signal("Filter", 0, "Count", 0);
    m.Log("Count", 0, "published");
    m.model.setTimes(0, 4);
    m.model.simulate();
    EXPECT_EQ(m.Table().back(), (std::vector<double>{4, GetParam().published}));
}

INSTANTIATE_TEST_SUITE_P(
    Events, FilterTest,
    testing::Values(FilterCase{{}, 9},  // every update, 0 to 4 by 0.5
                    FilterCase{{{"TypeOfEvent", "Trigger from port tr"}}, 2},
                    FilterCase{{{"TypeOfEvent", "Trigger from port tr"},
                                {"SignalEdgeType", "Either"}},
                               4},
                    FilterCase{{{"TypeOfEvent", "Change in signal from port vc"},
                                {"SignalEdgeType", "Falling"}},
                               2},
                    FilterCase{{{"SpecifyEventPriority", "on"}}, 9},
                    FilterCase{{{"EnableEvents", "off"}}, 0}));

// A filter that publishes on rising changes only, then an Initial Value of 5: the output is 5
// until the first rise at 2, then the pulse's 1, kept over the fall at 3 that the filter
// holds back.
TEST(InitialValueModel, HoldsItsValueUntilTheFirstUpdate)
{
    HostModel m;
    AddPulse(m);
    m.Add("EventFilter", "Filter",
          {{"TypeOfEvent", "Change in signal from port vc"}, {"SignalEdgeType", "Rising"}});
    m.Add("InitialValue", "IV", {{"InitialValue", "5"}});
    m.Signal("In", 0, "Filter", 0);
    m.Signal("Filter", 0, "IV", 0);
    m.Log("IV", 0, "value");
    m.model.setTimes(0, 3.5);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 5}, {0.5, 5}, {1, 5}, {1.5, 5}, {2, 1}, {2.5, 1}, {3, 1},
                                {3.5, 1}}));
}

// An update at 0, after the initial-value pass, replaces the initial value at once.
TEST(InitialValueModel, AnUpdateAtTheStartReplacesItAtOnce)
{
    HostModel m;
    AddPulse(m);
    m.Add("InitialValue", "IV", {{"InitialValue", "NaN"}});
    m.Signal("In", 0, "IV", 0);
    m.Log("IV", 0, "value");
    m.model.setTimes(0, 1);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 1}, {0.5, 1}, {1, 0}}));
}

// The latch's triggers both follow the pulse: value changes of either kind at 1, 2, 3 and 4.
// Its data comes from a second pulse, 7 on [0, 1.25) and [2.5, 3.75), 0 between and after:
// 7, 0, 7, 0 at the four changes. Columns: time, "out", "mem", "st"; memory starts at -1,
// which a read before the first write shows.
struct LatchCase {
    DialogTexts texts;
    Table outMemState;
};

class LatchOrderTest : public testing::TestWithParam<LatchCase> {};

TEST_P(LatchOrderTest, WritesAndReadsAtOneInstantInPriorityOrder)
{
    HostModel m;
    AddPulse(m);
    m.Add("PulseGenerator", "Data", {{"Amplitude", "7"}, {"Period", "2.5"}, {"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "InData");
    m.Signal("Data", 0, "InData", 0);
    DialogTexts texts = {{"InitValue", "-1"}, {"WriteSignalDir", "Either"}, {"ReadSignalDir", "Either"},
                         {"ReportState", "on"}, {"ReportMemUponWrite", "on"}};
    texts.insert(texts.end(), GetParam().texts.begin(), GetParam().texts.end());
    m.Add("SignalLatch", "Latch", texts);
    bool readsUponWrite = false;  // input 1 is hidden then
    for (const auto& [name, text] : GetParam().texts)
        readsUponWrite = readsUponWrite || text == "Write to memory event";
    m.Signal("In", 0, "Latch", 0);
    if (!readsUponWrite)
        m.Signal("In", 0, "Latch", 1);
    m.Signal("InData", 0, "Latch", 2);
    m.Log("Latch", 2, "out");
    m.Log("Latch", 1, "mem");
    m.Log("Latch", 0, "st");
    m.model.setTimes(0, 4);
    m.model.simulate();
    const Table table = m.Table();
    ASSERT_EQ(table.size(), 9u);
    Table atChanges;  // 0, the four instants of change and 1.5 between two of them
    for (std::size_t row : {0, 2, 3, 4, 6, 8})
        atChanges.push_back(table[row]);
    EXPECT_EQ(atChanges, GetParam().outMemState);
}

// Reads (7000) before writes (7100): each read shows the value held before that instant.
const Table kReadFirst = {{0, -1, -1, 0}, {1, -1, 7, 1}, {1.5, -1, 7, 1},
                          {2, 7, 0, 1},   {3, 0, 7, 1},   {4, 7, 0, 1}};
// Writes first: each read shows the value just written, and "st" ends at 0.
const Table kWriteFirst = {{0, -1, -1, 0}, {1, 7, 7, 0}, {1.5, 7, 7, 0},
                           {2, 0, 0, 0},   {3, 7, 7, 0}, {4, 0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    ReadUpon, LatchOrderTest,
    testing::Values(
        LatchCase{{}, kReadFirst},
        LatchCase{{{"WriteEventPriority", "6900"}}, kWriteFirst},
        LatchCase{{{"WriteEventPriorityOpt", "off"}}, kWriteFirst},  // at once, before events
        LatchCase{{{"ReadEventPriorityOpt", "off"}}, kReadFirst},
        LatchCase{{{"ReadUpon", "Trigger from port rtr"}}, kReadFirst},
        LatchCase{{{"ReadUpon", "Write to memory event"}}, kWriteFirst},
        // A read at every update: the one at 1.5, between two changes, shows the last write.
        LatchCase{{{"ReadUpon", "Sample-time hit from port rts"}},
                  {{0, -1, -1, 0}, {1, -1, 7, 1}, {1.5, 7, 7, 0},
                   {2, 7, 0, 1},   {3, 0, 7, 1},  {4, 7, 0, 1}}}));

// With the filter's priority the publication is a calendar event: before a latch write at
// 100 it makes the latch's direct read show the value held before the instant, after it the
// value just written. Published at once, it reads before any event. Columns: time, "out".
TEST(FilterPriority, DecidesTheOrderAgainstOtherEventsAtTheSameInstant)
{
    const struct {
        DialogTexts filter;
        Table out;
    } cases[] = {
        {{}, {{0, 0}, {0.5, 1}, {1, 1}, {1.5, 0}, {2, 0}}},
        {{{"SpecifyEventPriority", "on"}, {"EventPriority", "50"}},
         {{0, 0}, {0.5, 1}, {1, 1}, {1.5, 0}, {2, 0}}},
        {{{"SpecifyEventPriority", "on"}, {"EventPriority", "150"}},
         {{0, 1}, {0.5, 1}, {1, 0}, {1.5, 0}, {2, 1}}},
    };
    for (const auto& c : cases) {
        HostModel m;
        AddPulse(m);
        m.Add("EventFilter", "Filter", c.filter);
        m.Add("SignalLatch", "Latch",
              {{"WriteUpon", "Sample-time hit from port wts"},
               {"WriteEventPriority", "100"},
               {"ReadUpon", "Sample-time hit from port rts"},
               {"ReadEventPriorityOpt", "off"}});
        m.Signal("In", 0, "Latch", 0);
        m.Signal("In", 0, "Filter", 0);
        m.Signal("Filter", 0, "Latch", 1);
        m.Signal("In", 0, "Latch", 2);
        m.Log("Latch", 2, "out");
        m.model.setTimes(0, 2);
        m.model.simulate();
        EXPECT_EQ(m.Table(), c.out);
    }
}

}  // namespace
