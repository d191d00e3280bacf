// The gates and the function-call traffic across the subgraph's border in whole models of the
// stand-in host, against tables worked out by hand.
#include "library_models.h"

#include <korrin/model/kr_domain_subgraph_block.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

using Table = std::vector<std::vector<double>>;

// A generator of the given period into a queue, then the gate under test ("Gate") before a
// sink, or before what the caller adds. Logs the queue's "#n" and the gate's "#d".
void BuildGateRoad(HostModel& m, const std::string& period, const std::string& gate,
                   DialogTexts gateTexts, bool toSink = true)
{
    m.Add("TimeBasedEntityGen", "Gen", {{"Period", period}});
    m.Add("FIFOQueue", "Queue", {{"Capacity", "Inf"}, {"StatNumberInBlock", "On"}});
    gateTexts.push_back({"StatNumberDeparted", "On"});
    m.Add(gate, "Gate", gateTexts);
    m.Add("EntitySink", "Sink");
    m.Entity("Gen", "Queue");
    m.Entity("Queue", "Gate");
    if (toSink)
        m.Entity("Gate", "Sink");
    m.Log("Queue", 1, "inQueue");
    m.Log("Gate", 0, "passed");
}

// The gate's signal input from a host source through a data gateway.
void DriveGate(HostModel& m, const std::string& source, const DialogTexts& texts)
{
    m.Add(source, "Source", texts);
    m.Add("KR2HXGateway", "In");
    m.Signal("Source", 0, "In", 0);
    m.Signal("In", 0, "Gate", 0);
}

// Entities from the named block pass an Entity-Based Function-Call Event Generator on their
// way into "Sink"; its calls leave the subgraph through "HX2KRFcnCallGateway" and run the
// host subsystem "Counter", whose output 1 counts them.
void CallHostSubsystem(HostModel& m, const std::string& from)
{
    m.Add("EntityFcnCall", "Call");
    m.Add("HX2KRFcnCallGateway", "Out");
    m.Add("FcnCallSubsystem", "Counter");
    m.Add("Constant", "Held");
    m.Entity(from, "Call");
    m.Entity("Call", "Sink");
    m.Signal("Call", 0, "Out", 0);
    m.Signal("Out", 0, "Counter", 1);
    m.Signal("Held", 0, "Counter", 0);
}

// A host pulse of sample time 1, amplitude 1, width 50 %.
DialogTexts Pulse(const std::string& period, const std::string& phaseDelay = "0")
{
    return {{"Period", period}, {"PhaseDelay", phaseDelay}, {"SampleTime", "1"}};
}

// "en" is 0 on [0, 2) and [4, 6), 1 on [2, 4) and [6, 8). The opening at 2 (priority -2, before
// the generation) lets the two waiting entities pass one pull after the other, then the one
// generated at 2 passes the empty queue; closing at 4 comes before that time's generation.
TEST(GateModel, AnEnabledGateLetsEveryWaitingEntityPassWhenItOpens)
{
    HostModel m;
    BuildGateRoad(m, "1", "EnabledGate", {});
    DriveGate(m, "PulseGenerator", Pulse("4", "2"));
    m.model.setTimes(0, 8);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 1, 0},
                                {1, 2, 0},
                                {2, 0, 3},
                                {3, 0, 4},
                                {4, 1, 4},
                                {5, 2, 4},
                                {6, 0, 7},
                                {7, 0, 8},
                                {8, 1, 8}}));
}

// "en" steps from 1 to 2 at 2: no crossing, so the gate stays open and nothing waits.
TEST(GateModel, AChangeBetweenTwoOpenValuesIsNoEvent)
{
    HostModel m;
    BuildGateRoad(m, "1", "EnabledGate", {});
    DriveGate(m, "Step", {{"Time", "2"}, {"Before", "1"}, {"After", "2"}, {"SampleTime", "1"}});
    m.model.setTimes(0, 4);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 5}}));
}

struct ReleaseCase {
    const char* name;
    std::string pulsePeriod;  // the "vc" signal changes every half period
    Table expected;           // time, queue "#n", gate "#d"
};

class ReleaseGateModelTest : public ::testing::TestWithParam<ReleaseCase> {};

// Each change of "vc" (either edge) releases at most one entity, at priority -2, so before
// that time's generation.
TEST_P(ReleaseGateModelTest, OneEntityPassesPerChange)
{
    HostModel m;
    BuildGateRoad(m, "1", "ReleaseGate", {{"SignalEdgeType", "Either"}});
    DriveGate(m, "PulseGenerator", Pulse(GetParam().pulsePeriod));
    m.model.setTimes(0, 6);
    m.model.simulate();
    EXPECT_EQ(m.Table(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReleaseGateModelTest,
    ::testing::Values(
        // Changes at 2 and 4: the queue grows by one a unit and loses one per change.
        ReleaseCase{"EveryOtherUnit", "4",
                    {{0, 1, 0}, {1, 2, 0}, {2, 2, 1}, {3, 3, 1}, {4, 3, 2}, {5, 4, 2}, {6, 4, 3}}},
        // A change every unit passes the entity that arrived one unit before: each release
        // comes before that time's arrival.
        ReleaseCase{"EveryUnit", "2",
                    {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 1, 5}, {6, 1, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the gate opening on a shorter rate than the arrivals: releases at 1, 2, 3 (changes of a
// pulse of period 2), arrivals every 3. The release at 3 comes before that time's arrival and
// finds nothing; the entity waits for the release at 4.
TEST(GateModel, AReleaseOnAnEmptyQueueIsNotRemembered)
{
    HostModel m;
    BuildGateRoad(m, "3", "ReleaseGate", {{"SignalEdgeType", "Either"}});
    DriveGate(m, "PulseGenerator", Pulse("2"));
    m.model.setTimes(0, 6);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 1, 0},
                                {1, 0, 1},
                                {2, 0, 1},
                                {3, 1, 1},
                                {4, 0, 2},
                                {5, 0, 2},
                                {6, 1, 2}}));
}

// Entities every unit through an Enabled Gate and an Entity-Based Function-Call Event
// Generator, whose calls leave the subgraph through "HX2KRFcnCallGateway" and run a host
// function-call subsystem: its count of calls follows the gate's "#d".
TEST(GateModel, EveryEntityThatPassesCallsTheHostSubsystemOnce)
{
    HostModel m;
    BuildGateRoad(m, "1", "EnabledGate", {}, false);
    DriveGate(m, "PulseGenerator", Pulse("4", "2"));
    CallHostSubsystem(m, "Gate");
    m.Add("SignalLogger", "calls");
    m.Signal("Counter", 1, "calls", 0);
    m.model.setTimes(0, 8);
    m.model.simulate();
    const Table table = m.Table();
    const auto& calls = m.model.loggedRows("calls");
    ASSERT_EQ(calls.size(), table.size());
    for (std::size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ(calls[row].values.at(0), table[row][2]) << "at " << table[row][0];
    EXPECT_EQ(table.back()[2], 8);
}


// Host function calls every 2 through "KR2HXFcnCallGateway" into the named block, whose
// input takes function calls; the calls are the subgraph's only signal events.
void CallFromHost(HostModel& m, const std::string& block)
{
    m.Add("FcnCallGenerator", "Calls", {{"SampleTime", "2"}});
    m.Add("KR2HXFcnCallGateway", "CallsIn");
    m.Signal("Calls", 0, "CallsIn", 0);
    m.Signal("CallsIn", 0, block, 0);
}

// Each host call generates one entity at the time of the call, which the sink takes at once.
TEST(HostFunctionCalls, EachCallGeneratesAnEntity)
{
    HostModel m;
    m.Add("EvtEntGen", "Gen", {{"GenerateEntitiesUpon", "Function call from port fcn"}});
    CallFromHost(m, "Gen");
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.Entity("Gen", "Sink");
    m.Log("Sink", 0, "arrived");
    m.model.setTimes(0, 6);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 1}, {2, 2}, {4, 3}, {6, 4}}));
}

// A release gate opening upon host calls: entities every 1.5 wait in the queue, and each call
// lets one pass.
TEST(HostFunctionCalls, EachCallReleasesOneEntity)
{
    HostModel m;
    BuildGateRoad(m, "1.5", "ReleaseGate", {{"OpenGateUpon", "Function call from port fcn"}});
    CallFromHost(m, "Gate");
    m.model.setTimes(0, 6);
    m.model.simulate();
    // Arrivals at 0, 1.5, 3, 4.5, 6; releases at 0 (before the arrival: nothing), 2, 4, 6.
    EXPECT_EQ(m.Table(), (Table{{0, 1, 0},
                                {1.5, 2, 0},
                                {2, 1, 1},
                                {3, 2, 1},
                                {4, 1, 2},
                                {4.5, 2, 2},
                                {6, 2, 3}}));
}


// The host's enable and disable reach the subgraph block, which passes them to the
// function-call generator's host object, and through the gateway on to the subsystem it
// calls.
TEST(HostFunctionCalls, DisablingTheSubgraphDisablesTheSubsystemItCalls)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    m.Add("EntitySink", "Sink");
    CallHostSubsystem(m, "Gen");
    m.model.link();
    KRExecBlock* subgraph = nullptr;
    for (KRBlock* block : m.model.sortedRunList())
        if (dynamic_cast<DomainSubgraphBlock*>(block) != nullptr)
            subgraph = block->getSimBlockForBlock();
    ASSERT_NE(subgraph, nullptr);
    auto* counter =
        dynamic_cast<KrFcnCallExecInfo*>(m.model.block("Counter").getSimBlockForBlock());
    ASSERT_NE(counter, nullptr);
    const int control = m.model.block("Counter").getGrControlPort(2);
    subgraph->Disable();
    EXPECT_FALSE(counter->isFCEnabledAtInputPort(control, 0));
    subgraph->Enable();
    EXPECT_TRUE(counter->isFCEnabledAtInputPort(control, 0));
}

}  // namespace
