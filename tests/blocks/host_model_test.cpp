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

}  // namespace
