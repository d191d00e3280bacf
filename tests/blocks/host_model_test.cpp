// Whole models of the five blocks built, compiled, linked and run in the stand-in host, their
// statistics carried out of the subgraph by gateways into signal loggers.
#include "library_models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

const DialogTexts kGeneratorStatistics = {{"StatNumberDeparted", "On"},
                                          {"StatPendingEntity", "On"}};

// Period 1 into a queue of capacity 2 before one server of service time 3.5 (the hand table
// of the road tests): the generator is held at 3, 4.5 and 8, released by the queue's pulls
// at 3.5 and 7. Columns: time, generator "#d" and "pe", queue "#n", sink "#a".
TEST(HostModel, AGeneratorBlockedBehindAFullQueueMatchesTheHandTable)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen", kGeneratorStatistics);
    m.Add("FIFOQueue", "Queue", {{"Capacity", "2"}, {"StatNumberDeparted", "On"},
                                 {"StatNumberInBlock", "On"}});
    m.Add("NServer", "Server", {{"NumberOfServers", "1"}, {"ServiceTime", "3.5"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.Entity("Gen", "Queue");
    m.Entity("Queue", "Server");
    m.Entity("Server", "Sink");
    m.Log("Gen", 0, "departed");
    m.Log("Gen", 1, "pending");
    m.Log("Queue", 1, "inQueue");
    m.Log("Sink", 0, "arrived");
    m.model.setTimes(0, 8);
    m.model.simulate();
    EXPECT_EQ(m.Table(), (std::vector<std::vector<double>>{
                             {0, 1, 0, 0, 0},
                             {1, 2, 0, 1, 0},
                             {2, 3, 0, 2, 0},
                             {3, 3, 1, 2, 0},
                             {3.5, 4, 0, 2, 1},
                             {4.5, 4, 1, 2, 1},
                             {7, 5, 0, 2, 2},
                             {8, 5, 1, 2, 2},
                         }));
}

// A closed sink blocks the generator, whose "Error" response ends the run with its message
// at the generator; the held event and entity are deleted with the run.
TEST(HostModel, ABlockedGeneratorSetToErrorEndsTheRun)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen", {{"ResponseWhenBlocked", "Error"}});
    m.Add("EntitySink", "Sink", {{"PathOpen", "off"}, {"StatNumberArrived", "On"}});
    m.Entity("Gen", "Sink");
    EXPECT_EQ(RaisedItem([&] { m.model.simulate(); }),
              "Halvex:DES_MASK_Numeric: OUT port blocking not allowed");
    EXPECT_EQ(m.model.currentTime(), 0.0);
}

// Intergeneration times from port "t", fed a constant -1 through a gateway: the generation at
// 0 delivers its entity into the queue, then its draw is refused.
TEST(HostModel, ANegativeIntergenerationTimeFromThePortEndsTheRun)
{
    HostModel m;
    m.Add("Constant", "Interval", {{"Value", "-1"}});
    m.Add("KR2HXGateway", "In");
    m.Add("TimeBasedEntityGen", "Gen",
          {{"GenerateEntitiesUpon", "Intergeneration time from port t"}});
    m.Add("FIFOQueue", "Queue", {{"Capacity", "Inf"}});
    m.Add("EntitySink", "Sink", {{"PathOpen", "off"}});
    m.model.addSignalLine("Interval", 0, "In", 0);
    m.model.addSignalLine("In", 0, "Gen", 0);
    m.Entity("Gen", "Queue");
    m.Entity("Queue", "Sink");
    EXPECT_EQ(RaisedItem([&] { m.model.simulate(); }),
              "Halvex:InvalidIntergenerationTime: Intergeneration time cannot be negative");
}

// The service time is tunable: a change while the model is paused applies to the next
// arrival. Entities every 1 into an infinite server: service 1 until 2.5, then 3.
TEST(HostModel, ATunedServiceTimeAppliesToTheNextArrival)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    m.Add("InfiniteServer", "Server", {{"StatNumberDeparted", "On"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.Entity("Gen", "Server");
    m.Entity("Server", "Sink");
    m.Log("Sink", 0, "arrived");
    m.model.setTimes(0, 7);
    m.model.runUntil(2.5);
    m.model.tune("Server", "ServiceTime", "3");
    m.model.simulate();
    // Arrivals at 0, 1, 2 leave at 1, 2, 3; those at 3, 4 leave at 6, 7.
    const auto table = m.Table();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), (std::vector<double>{7, 5}));
}

// No intergeneration time may leave the run stuck at one instant: a positive one too small to
// move the clock, and zeros from port "t" (an unconnected one reads 0) without end, each end
// the run with an error that names the generator. The held entity of a delayed restart that
// runs into the limit goes with the run (the sanitizer build checks that nothing leaks).
TEST(HostModel, AGeneratorThatCannotMoveTheClockEndsTheRun)
{
    const DialogTexts fromPort{{"GenerateEntitiesUpon", "Intergeneration time from port t"}};
    DialogTexts delayedFromPort = fromPort;
    delayedFromPort.emplace_back("ResponseWhenUnblocked", "Delayed restart");
    const struct {
        const char* name;
        double startTime;
        DialogTexts texts;
        bool throughServer;   // of five servers with zero service times, that block and pull
        const char* raised;
    } cases[] = {
        {"period lost to rounding", 1, {{"Period", "1e-17"}}, false,
         "Halvex:IntergenerationTimeTooSmall: The intergeneration time 1e-17 does not advance the clock from time 1"},
        {"exponential draws that round to 0", 0, {{"Distribution", "Exponential"}, {"Mean", "4.9e-324"}}, false,
         "Halvex:IntergenerationTimeTooSmall: The intergeneration time "},
        {"unconnected port t", 0, fromPort, false,
         "Halvex:GenerationWithoutEnd: More than 100000 entities were generated one after another at time 1e-11"},
        {"unconnected port t, delayed restarts", 0, delayedFromPort, true, "Halvex:GenerationWithoutEnd: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostModel m;
        m.Add("TimeBasedEntityGen", "Gen", c.texts);
        m.Add("EntitySink", "Sink");
        if (c.throughServer) {
            m.Add("NServer", "Server", {{"ServiceTimeFrom", "Signal port t"}});
            m.Entity("Gen", "Server");
            m.Entity("Server", "Sink");
        } else {
            m.Entity("Gen", "Sink");
        }
        m.model.setTimes(c.startTime, 5);
        try {
            m.model.simulate();
            ADD_FAILURE() << "the run ended without an error";
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ((e.identifier() + ": " + e.message()).rfind(c.raised, 0), 0u) << e.message();
            EXPECT_EQ(m.model.blockPaths(e.diagnostic().items.at(0)), "model/Gen");
        }
    }
}

// A discrete step sampled every 0.1 from t = 0.05 has its first hit at 0.1; the entity made at
// the start reads its service time 0.5 from it before that, and leaves at 0.55, not at once.
TEST(HostModel, ADiscreteSourceHasItsOutputBeforeItsFirstHit)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen", {{"Period", "10"}});
    m.Add("Step", "Service", {{"Before", "0.5"}, {"After", "0.5"}, {"SampleTime", "0.1"}});
    m.Add("KR2HXGateway", "In");
    m.Add("InfiniteServer", "Server", {{"ServiceTimeFrom", "Signal port t"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.model.addSignalLine("Service", 0, "In", 0);
    m.model.addSignalLine("In", 0, "Server", 0);
    m.Entity("Gen", "Server");
    m.Entity("Server", "Sink");
    m.Log("Sink", 0, "arrived");
    m.model.setTimes(0.05, 1);
    m.model.simulate();
    double firstArrival = -1;
    for (const auto& row : m.Table())
        if (row.at(1) == 1 && firstArrival < 0)
            firstArrival = row.at(0);
    EXPECT_DOUBLE_EQ(firstArrival, 0.55);
}

// Only tunable parameters change during a run; the others are refused, and the dialog keeps
// the text the run uses.
TEST(HostModel, TuningAParameterThatIsNotTunableIsRefused)
{
    const std::pair<const char*, const char*> refused[] = {
        {"Server", "NumberOfServers"}, {"Sink", "PathOpen"}, {"Queue", "Capacity"},
        {"Gen", "Period"}, {"Queue", "StatNumberInBlock"}};
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    m.Add("FIFOQueue", "Queue");
    m.Add("NServer", "Server");
    m.Add("EntitySink", "Sink");
    m.Entity("Gen", "Queue");
    m.Entity("Queue", "Server");
    m.Entity("Server", "Sink");
    m.model.runUntil(2);
    for (const auto& [block, param] : refused) {
        SCOPED_TRACE(param);
        const std::string before = m.model.block(block).getGrPrmValue(m.model.block(block).getGrPrmIndexByName(param));
        EXPECT_EQ(RaisedItem([&] { m.model.tune(block, param, "3"); }),
                  std::string("Korrin:ParameterNotTunable: The parameter '") + param + "' of 'model/" + block +
                      "' cannot change during a run.");
        EXPECT_EQ(m.model.block(block).getGrPrmValue(m.model.block(block).getGrPrmIndexByName(param)), before);
    }
    EXPECT_EQ(RaisedItem([&] { m.model.tune("Server", "ServiceTime", "2"); }), "");
    m.model.simulate();
}

// Gateways wired only to each other form no subgraph and would pass nothing.
TEST(HostModel, GatewaysWiredToEachOtherAreRefused)
{
    HostModel m;
    m.Add("Constant", "C");
    m.Add("KR2HXGateway", "In");
    m.Add("HX2KRGateway", "Out");
    m.Add("SignalLogger", "L");
    m.model.addSignalLine("C", 0, "In", 0);
    m.model.addSignalLine("In", 0, "Out", 0);
    m.model.addSignalLine("Out", 0, "L", 0);
    try {
        m.model.compile();
        ADD_FAILURE() << "compiled";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:GatewayOutsideSubgraph");
        EXPECT_EQ(e.message(), "The gateway 'model/In' of the domain 'HalvexDDv2' is connected to no block of the "
                               "domain, only to 'model/C', 'model/Out'.");
    }
}

}  // namespace
