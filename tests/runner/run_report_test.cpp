#include "RunReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using namespace hxrun;

TEST(RunReport, SummaryShowsWarningsAndEveryErrorWithPlacesAndTime)
{
    ModelDescription description;
    description.name = "m";
    description.stopTime = 5;
    description.blocks.push_back({"Q", "FIFOQueue", {}, "blocks[0]"});
    RunOutcome outcome;
    outcome.signals.push_back({{"len", "log[0]", "log[0]"}, {{0.0, {1}}, {2.5, {3}}}});
    outcome.signals.push_back({{"never", "log[1]", "log[1]"}, {}});
    outcome.warnings.push_back({"Korrin:Odd", "something odd", {"m/Q"}, {"blocks[0]"}});
    outcome.failure = RunFailure{"simulation",
                                 {{"Halvex:Full", "the queue is full", {"m/Q"}, {"blocks[0]"}},
                                  {"", "and a second item", {}, {}}},
                                 2.5};
    std::ostringstream out;
    PrintSummary(out, description, outcome);
    const std::string text = out.str();
    const std::string expectedEnd =
        "\nLogged signals (last value):\n"
        "  len    3   at t = 2.5, 2 rows\n"
        "  never  (nothing logged)\n"
        "\nWarning Korrin:Odd: something odd\n"
        "  block: m/Q (blocks[0] in the model file)\n"
        "\nError Halvex:Full: the queue is full\n"
        "  block: m/Q (blocks[0] in the model file)\n"
        "Error: and a second item\n"
        "  time: 2.5\n";
    EXPECT_EQ(text.rfind("Model m: 1 block, from t = 0 to 5\nStopped by an error in the simulation phase in ", 0), 0u)
        << text;
    ASSERT_GE(text.size(), expectedEnd.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd) << text;
}

TEST(RunReport, NumbersReadBackExactly)
{
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"}, {100000, "100000"}, {-2.5, "-2.5"}, {1e300, "1e+300"}, {1e-300, "1e-300"},
        {std::numeric_limits<double>::infinity(), "Inf"}, {-std::numeric_limits<double>::infinity(), "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {0.0, "0"}, {1.0 / 3, "0.3333333333333333"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberText(value), text);
}

}  // namespace
