// Example models of examples/ run through the runner and checked against theory or a hand
// calculation.
#include "RunnerApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Row {
    double time;
    double value;
};
using Signals = std::map<std::string, std::vector<Row>>;

// The runner on an example file; the logged signals from its CSV, the summary in out.
Signals RunExample(const std::string& name, std::string& out)
{
    const fs::path csv =
        fs::temp_directory_path() / ("hx_example_" + std::to_string(::getpid()) + ".csv");
    hxrun::RunnerOptions options;
    options.modelPath = std::string(HX_EXAMPLES_DIR) + "/" + name + ".json";
    options.library = HX_BLOCK_LIBRARY_PATH;
    options.csvPath = csv.string();
    std::ostringstream summary, err;
    EXPECT_EQ(hxrun::RunRunner(options, summary, err), hxrun::kExitOk) << err.str();
    out = summary.str();
    Signals signals;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::size_t first = line.find(','), second = line.find(',', first + 1);
        signals[line.substr(0, first)].push_back(
            {std::stod(line.substr(first + 1, second - first - 1)), std::stod(line.substr(second + 1))});
    }
    fs::remove(csv);
    return signals;
}

// The last logged value at or before t.
double ValueAt(const std::vector<Row>& rows, double t)
{
    const auto after = std::upper_bound(rows.begin(), rows.end(), t,
                                        [](double time, const Row& row) { return time < row.time; });
    return after == rows.begin() ? 0.0 : std::prev(after)->value;
}

// The number the summary prints as the last value of a logged signal.
double Printed(const std::string& out, const std::string& signal)
{
    const std::size_t at = out.find("  " + signal + " ");
    EXPECT_NE(at, std::string::npos) << out;
    return std::stod(out.substr(at + signal.size() + 2));
}

// Rho 0.8, mu 1: Wq = rho / (mu - lambda) = 4. The tolerance is four standard errors of the
// run's batch means (20 batches of 10000 time units, each far longer than the queue's
// relaxation time of about 1 / (mu (1 - sqrt(rho))^2) = 18).
TEST(ExampleModels, MM1AverageWaitAgreesWithTheory)
{
    std::string out;
    const Signals signals = RunExample("mm1", out);
    const std::vector<Row>& departed = signals.at("left the queue");
    const std::vector<Row>& wait = signals.at("average wait in queue");
    constexpr int kBatches = 20;
    constexpr double kStop = 200000;
    std::vector<double> batches;
    double count = 0, sum = 0;
    for (int k = 1; k <= kBatches; ++k) {
        const double n = ValueAt(departed, kStop * k / kBatches);
        const double total = n * ValueAt(wait, kStop * k / kBatches);
        batches.push_back((total - sum) / (n - count));
        count = n;
        sum = total;
    }
    double mean = 0, squares = 0;
    for (double b : batches)
        mean += b / kBatches;
    for (double b : batches)
        squares += (b - mean) * (b - mean);
    const double standardError = std::sqrt(squares / (kBatches - 1) / kBatches);
    const double printed = Printed(out, "average wait in queue");
    EXPECT_NEAR(printed, sum / count, 1e-9);  // the run's whole average
    EXPECT_LT(standardError, 0.2);
    EXPECT_NEAR(printed, 4.0, 4 * standardError);
}

// Rising edges at 2, 4, 6, 8 and 10; services of 3 from 2, 5 and 8.
TEST(ExampleModels, PulseDrivenGeneratorMatchesTheHandTable)
{
    std::string out;
    const Signals signals = RunExample("pulse_generator", out);
    const struct {
        double time, generated, arrived;
    } table[] = {{1.5, 0, 0}, {2, 1, 0}, {4, 2, 0}, {5, 2, 1}, {6, 3, 1}, {8, 4, 2}, {10, 5, 2}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(ValueAt(signals.at("generated"), row.time), row.generated);
        EXPECT_EQ(ValueAt(signals.at("arrived"), row.time), row.arrived);
    }
    EXPECT_EQ(Printed(out, "in queue"), 2);
}

}  // namespace
