// The example model of tester blocks only, read and built as the runner does, against the
// table worked out by hand.
#include "blocks/library_models.h"

#include "ModelBuild.h"
#include "ModelFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Rising edges of the pulse at 1, 3, 5, 7, 9 make the entities; each waits in the queue while
// the one server is busy, with service times 3, 1, 2, 3, ... in turn:
//   entity of 1: served 1 to 4;  of 3: queued 3 to 4, served 4 to 5;
//   of 5: served 5 to 7;  of 7: served 7 to 10;  of 9: queued 9 to 10, then served.
// Every server departure takes the next of 10, 20, 30 as its attribute, read back before the
// sink. Each signal changes within the step of its time; the host steps at every integer
// (the pulse's sample time).
TEST(TesterRoad, TheExampleModelMatchesTheHandTable)
{
    const hxrun::ModelDescription description =
        hxrun::ParseModelFile(ReadFile(HX_EXAMPLES_DIR "/tester_road.json"), "tester_road");
    KRModel model(LibraryPrototypes(), description.name);
    const std::vector<hxrun::LoggedSignal> logged = hxrun::BuildModel(description, model);
    model.simulate();

    // Per time: generated, in queue, in server, attribute, arrived.
    const std::vector<std::vector<double>> expected = {
        {0, 0, 0, 0, 0},  {1, 0, 1, 0, 0},  {1, 0, 1, 0, 0},  {2, 1, 1, 0, 0},
        {2, 0, 1, 10, 1}, {3, 0, 1, 20, 2}, {3, 0, 1, 20, 2}, {4, 0, 1, 30, 3},
        {4, 0, 1, 30, 3}, {5, 1, 1, 30, 3}, {5, 0, 1, 10, 4},
    };
    ASSERT_EQ(logged.size(), 5u);
    for (std::size_t signal = 0; signal < logged.size(); ++signal) {
        const std::vector<KRLoggedRow>& rows = model.loggedRows(logged[signal].loggerName);
        ASSERT_EQ(rows.size(), expected.size()) << logged[signal].label;
        for (std::size_t t = 0; t < rows.size(); ++t) {
            EXPECT_EQ(rows[t].time, static_cast<double>(t));
            EXPECT_EQ(rows[t].values.at(0), expected[t][signal])
                << logged[signal].label << " at " << t;
        }
    }
}

}  // namespace
