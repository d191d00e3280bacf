// A C program in place of the generated model: it includes a subgraph's generated file,
// registers its gateways' ports, drives the run-time in the order a generated model does and
// prints the output gateways' values at every step; the rows equal the host simulation's.
// The program registers the port numbers the gateway table names, which are the host's
// graphical ones: the models show every statistic port before a logged one, so that these
// are the logical numbers the rebuilt blocks use.
#include "codegen_models.h"

#include <korrin/env/kn_host_functions.h>

#include <gtest/gtest.h>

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

}  // namespace
