#include "CsvWriter.h"
#include "RunReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hxrun;

// The header before the run; after it the summary on the output and the errors on the
// error stream.
TEST(RunReport, SummaryShowsWarningsAndEveryErrorWithPlacesAndTime)
{
    ModelDescription description;
    description.name = "m";
    description.stopTime = 5;
    description.blocks.push_back({"Q", "FIFOQueue", {}, "blocks[0]"});
    RunOutcome outcome;
    outcome.signals.push_back({{"len", "log[0]", "log[0]"}, {3}, 2.5, 2});
    outcome.signals.push_back({{"never", "log[1]", "log[1]"}, {}, 0.0, 0});
    outcome.warnings.push_back({"Korrin:Odd", "something odd", {"m/Q"}, {"blocks[0]"}});
    outcome.failure = RunFailure{"simulation",
                                 {{"Halvex:Full", "the queue is full", {"m/Q"}, {"blocks[0]"}},
                                  {"", "and a second item", {}, {}}},
                                 2.5};
    std::ostringstream header, out, err;
    PrintHeader(header, description);
    PrintSummary(out, err, outcome);
    EXPECT_EQ(header.str(), "Model m: 1 block, from t = 0 to 5\n");
    const std::string text = out.str();
    const std::string expectedEnd =
        "\nLogged signals (last value):\n"
        "  len    3   at t = 2.5, 2 rows\n"
        "  never  (nothing logged)\n"
        "\nWarning Korrin:Odd: something odd\n"
        "  block: m/Q (blocks[0] in the model file)\n";
    EXPECT_EQ(text.rfind("Stopped by an error in the simulation phase in ", 0), 0u) << text;
    ASSERT_GE(text.size(), expectedEnd.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd) << text;
    EXPECT_EQ(err.str(),
              "Error Halvex:Full: the queue is full\n"
              "  block: m/Q (blocks[0] in the model file)\n"
              "Error: and a second item\n"
              "  time: 2.5\n");
}

// Rows as they come, each with as many values as its signal has; names quoted where CSV needs it.
TEST(RunReport, CsvRowsAreWrittenAsLogged)
{
    std::ostringstream out;
    CsvWriter csv(out);
    const int quoted = csv.signal("a, \"b\""), c = csv.signal("c"), w = csv.signal("w");
    csv.header(2);
    const double wide[] = {1, -2.5};
    const double one[] = {0.1};
    csv.row(quoted, 0, wide, 2);
    csv.row(c, 1e-300, one, 1);
    // A row too wide for the writer's batches and text buffer still comes out whole and in its place.
    const std::vector<double> wideRow(100000, 7.0);
    csv.row(w, 1e-300, wideRow.data(), static_cast<int>(wideRow.size()));
    csv.row(c, 2, one, 1);
    csv.flush();
    std::string wideLine = "w,1e-300";
    for (std::size_t k = 0; k < wideRow.size(); ++k)
        wideLine += ",7";
    EXPECT_EQ(out.str(), "signal,time,value1,value2\n\"a, \"\"b\"\"\",0,1,-2.5\nc,1e-300,0.1\n" + wideLine +
                             "\nc,2,0.1\n");
}

// Many batches' worth of rows, and rows still on their way when the writer goes: all of them, in order.
TEST(RunReport, CsvRowsKeepTheirOrderAcrossBatches)
{
    std::ostringstream out;
    std::string expected = "signal,time,value\n";
    {
        CsvWriter csv(out);
        const int s = csv.signal("s");
        csv.header(1);
        for (int k = 0; k < 100000; ++k) {
            const double value = k;
            csv.row(s, k * 0.5, &value, 1);
            expected += "s," + NumberText(k * 0.5) + "," + std::to_string(k) + "\n";
        }
    }
    EXPECT_EQ(out.str(), expected);
}

TEST(RunReport, ControlCharactersAreShown)
{
    EXPECT_EQ(VisibleText(std::string("a\0b\x1f", 4) + "\n\tc"), "a\\u0000b\\u001f\n\tc");
}

TEST(RunReport, NumbersReadBackExactly)
{
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"}, {100000, "100000"}, {-2.5, "-2.5"}, {1e300, "1e+300"}, {1e-300, "1e-300"},
        {std::numeric_limits<double>::infinity(), "Inf"}, {-std::numeric_limits<double>::infinity(), "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {0.0, "0"}, {1.0 / 3, "0.3333333333333333"},
        {-0.0, "-0"}, {-3.0, "-3"}, {999999999999999.0, "999999999999999"}, {1e15, "1e+15"}, {-1e15, "-1e+15"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberText(value), text);
}

}  // namespace
