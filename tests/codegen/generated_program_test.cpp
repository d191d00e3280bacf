// A C program in place of the generated model: it includes a subgraph's generated file,
// registers its gateways' ports, drives the run-time in the order a generated model does and
// prints the output gateways' values at every step; the rows equal the host simulation's.
// The program registers the port numbers the gateway table names, which are the host's
// graphical ones: the models show every statistic port before a logged one, so that these
// are the logical numbers the rebuilt blocks use.
#include "codegen_models.h"

#include <korrin/env/kn_host_functions.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

using namespace codegentest;

namespace {

using Rows = std::vector<std::vector<double>>;

Rows ParseRows(const std::string& text)
{
    Rows rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double value;
        while (fields >> value)
            row.push_back(value);
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

// Host pulses as the host samples them, from a run of their own: one line per step, the time
// and each pulse's value in the order given.
std::string SampledPulses(const std::vector<blocktest::DialogTexts>& pulses, double stop)
{
    LibraryModel source;
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        const std::string name = "Pulse" + std::to_string(i);
        source.Add("PulseGenerator", name, pulses[i]);
        source.Add("SignalLogger", name + "Log");
        source.model.addSignalLine(name, 0, name + "Log", 0);
    }
    source.model.setTimes(0, stop);
    source.model.simulate();
    std::ostringstream rows;
    rows.precision(17);
    const auto& first = source.model.loggedRows("Pulse0Log");
    for (std::size_t row = 0; row < first.size(); ++row) {
        rows << first[row].time;
        for (std::size_t i = 0; i < pulses.size(); ++i)
            rows << " " << source.model.loggedRows("Pulse" + std::to_string(i) + "Log").at(row).values.at(0);
        rows << "\n";
    }
    return rows.str();
}

// A pulse through a gateway into the discrete-event input port of block.
void FeedPulse(LibraryModel& m, const std::string& name, const blocktest::DialogTexts& pulse,
               const std::string& block, int port)
{
    m.Add("PulseGenerator", name, pulse);
    m.Add("KR2HXGateway", name + ".in");
    m.model.addSignalLine(name, 0, name + ".in", 0);
    m.model.addSignalLine(name + ".in", 0, block, port);
}

class GeneratedProgram : public GeneratingTest {
protected:

    // Generates the model's subgraph, builds the driver around it and runs it to the stop
    // time; then simulates the model in the host. Both tables: time, then each logged
    // output in the order of the subgraph's output gateways.
    void RunBothWays(LibraryModel& m, double stop, const std::string& inputHits = {})
    {
        m.model.setTimes(0, stop);
        const HXCompSubgraph& subgraph = m.Subgraph();
        subgraph.GenerateCode("subgraph");
        const CommandResult built =
            BuildProgram(fs::path(HX_CODEGEN_TEST_DIR) / "xrun_driver.c", folder_ / "driver");
        ASSERT_EQ(built.status, 0) << built.out;
        WriteFile(folder_ / "inputs.txt", inputHits);
        std::ostringstream stopText;
        stopText.precision(17);
        stopText << stop;
        const CommandResult ran = RunCommand(Quoted(folder_ / "driver") + " " + stopText.str() +
                                             " " + Quoted(folder_ / "inputs.txt") + " 2>" +
                                             Quoted(folder_ / "stderr.txt"));
        ASSERT_EQ(ran.status, 0) << ran.out << ReadFile(folder_ / "stderr.txt");
        generated = ParseRows(ran.out);

        std::vector<std::string> loggers;
        for (const KRBlock* gateway : subgraph.getDataOutputGateways()) {
            const std::string name = gateway->getGrName();
            loggers.push_back(name.substr(0, name.size() - 3));  // "<logger>.gw"
        }
        m.model.simulate();
        const auto& first = m.model.loggedRows(loggers.at(0));
        for (std::size_t row = 0; row < first.size(); ++row) {
            std::vector<double> line{first[row].time};
            for (const std::string& logger : loggers)
                line.push_back(m.model.loggedRows(logger).at(row).values.at(0));
            simulated.push_back(line);
        }
    }

    Rows generated;
    Rows simulated;
};

TEST_F(GeneratedProgram, ServersAndASinkWithoutArrivalsKeepTheirInitialStatistics)
{
    LibraryModel m;
    m.Add("NServer", "Server",
          {{"NumberOfServers", "2"}, {"StatNumberDeparted", "On"}, {"StatNumberInBlock", "On"}});
    m.Add("InfiniteServer", "Delay", {{"StatNumberDeparted", "On"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.Entity("Server", "Delay");
    m.Entity("Delay", "Sink");
    m.Log("Server", 1, "ServerN");
    m.Log("Delay", 0, "DelayD");
    m.Log("Sink", 0, "SinkA");
    RunBothWays(m, 5);
    EXPECT_EQ(generated, simulated);
    EXPECT_FALSE(generated.empty());
}

// A host pulse enters through a gateway and drives an event-based generator on its rising
// edges into both servers and the sink; the run stops with services still pending, which go
// with the run. The program is fed the pulse as the host sampled it.
TEST_F(GeneratedProgram, GeneratedEntitiesThroughBothServersMatchTheHostStepByStep)
{
    LibraryModel m;
    const blocktest::DialogTexts pulse = {{"Period", "2"}, {"SampleTime", "0.5"}};
    m.Add("EvtEntGen", "Gen", {{"GenerateEntitiesUpon", "Trigger from port tr"},
                               {"SignalEdgeType", "Rising"},
                               {"StatNumberDeparted", "On"}});
    FeedPulse(m, "Pulse", pulse, "Gen", 0);
    m.Add("NServer", "Server", {{"NumberOfServers", "2"}, {"ServiceTime", "3"},
                                {"StatNumberDeparted", "On"}, {"StatNumberInBlock", "On"}});
    m.Add("InfiniteServer", "Delay", {{"ServiceTime", "1.25"}, {"StatNumberDeparted", "On"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", "On"}});
    m.Entity("Gen", "Server");
    m.Entity("Server", "Delay");
    m.Entity("Delay", "Sink");
    m.Log("Gen", 0, "GenD");
    m.Log("Server", 0, "ServerD");
    m.Log("Server", 1, "ServerN");
    m.Log("Delay", 0, "DelayD");
    m.Log("Sink", 0, "SinkA");
    RunBothWays(m, 11.75, SampledPulses({pulse}, 11.75));
    EXPECT_EQ(generated, simulated);
    ASSERT_FALSE(simulated.empty());
    // Rising edges at 2, 4, 6, 8 and 10; the servers finish at 5, 7, 9, 11 (13 pending), the
    // delay at 6.25, 8.25, 10.25 (12.25 pending).
    EXPECT_EQ(simulated.back(), (std::vector<double>{11.75, 5, 4, 1, 3, 3}));
}

// Writes on the rising edges of one pulse, reads on those of another, the data a third.
TEST_F(GeneratedProgram, ASignalLatchMatchesTheHostStepByStep)
{
    const std::vector<blocktest::DialogTexts> pulses = {
        {{"Period", "2"}, {"SampleTime", "0.5"}},
        {{"Period", "3"}, {"PhaseDelay", "0.5"}, {"SampleTime", "0.5"}},
        {{"Amplitude", "5"}, {"Period", "1.5"}, {"PulseWidth", "30"}, {"SampleTime", "0.5"}},
    };
    LibraryModel m;
    m.Add("SignalLatch", "Latch", {{"InitValue", "4"},
                                   {"WriteUpon", "Trigger from port wtr"},
                                   {"WriteSignalDir", "Rising"},
                                   {"ReadUpon", "Trigger from port rtr"},
                                   {"ReadSignalDir", "Rising"},
                                   {"ReportState", "on"},
                                   {"ReportMemUponWrite", "on"},
                                   {"ReportMemUponRead", "on"}});
    FeedPulse(m, "Write", pulses[0], "Latch", 0);
    FeedPulse(m, "Read", pulses[1], "Latch", 1);
    FeedPulse(m, "Data", pulses[2], "Latch", 2);
    m.Log("Latch", 0, "State");
    m.Log("Latch", 1, "Memory");
    m.Log("Latch", 2, "Out");
    RunBothWays(m, 9, SampledPulses(pulses, 9));
    // The program is fed the pulses in the order of the subgraph's inputs.
    std::vector<std::string> inputs;
    for (const KRBlock* gateway : m.Subgraph().getDataInputGateways())
        inputs.push_back(gateway->getGrName());
    ASSERT_EQ(inputs, (std::vector<std::string>{"Write.in", "Read.in", "Data.in"}));
    EXPECT_EQ(generated, simulated);
    // The memory took the data and was read out.
    const auto changed = [&](std::size_t column) {
        return std::any_of(simulated.begin(), simulated.end(),
                           [&](const std::vector<double>& row) { return row.at(column) != 4.0; });
    };
    EXPECT_TRUE(changed(2));
    EXPECT_TRUE(changed(3));
}

TEST_F(GeneratedProgram, AnInitialValueMatchesTheHostStepByStep)
{
    const blocktest::DialogTexts pulse = {
        {"Amplitude", "-2"}, {"Period", "2.5"}, {"PhaseDelay", "1"}, {"SampleTime", "0.5"}};
    LibraryModel m;
    m.Add("InitialValue", "Start", {{"InitialValue", "7"}});
    FeedPulse(m, "Value", pulse, "Start", 0);
    m.Log("Start", 0, "Initial");
    RunBothWays(m, 6, SampledPulses({pulse}, 6));
    EXPECT_EQ(generated, simulated);
    ASSERT_FALSE(simulated.empty());
    EXPECT_EQ(simulated.back(), (std::vector<double>{6, -2}));
}

// The scope plots nothing outside the host, but counts every point it is given.
TEST_F(GeneratedProgram, ASignalScopeCountsItsPointsAsInTheHost)
{
    const blocktest::DialogTexts pulse = {{"Period", "1.5"}, {"SampleTime", "0.25"}};
    LibraryModel m;
    m.Add("SignalScope", "Scope", {{"StatNumberArrived", "On"}, {"Title", "Queue \"len\"\n?\?/"}});
    FeedPulse(m, "Value", pulse, "Scope", 0);
    m.Log("Scope", 0, "Count");
    RunBothWays(m, 4, SampledPulses({pulse}, 4));
    EXPECT_EQ(generated, simulated);
    ASSERT_FALSE(simulated.empty());
    EXPECT_GT(simulated.back().at(1), 0.0);
}

}  // namespace
