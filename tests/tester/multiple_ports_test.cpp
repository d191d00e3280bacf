// Tester Multiple Ports at edit time: ports shown and labelled by its four counts, lines to
// its extra entity ports, its checks, and the refusal to execute when a model is linked.
#include "tester_icons.h"

#include "blocks/library_models.h"

#include "tester/TesterBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;
using namespace testertest;

namespace {

// Numbers start at zero: Labels("SI", 2) gives SI0 and SI1, and a count of 0 gives an empty list.
std::vector<std::string> Labels(const char* prefix, int count)
{
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i)
        labels.push_back(prefix + std::to_string(i));
    return labels;
}

// The texts are set in the order given, and the four counts are what the block must show
// afterwards. The name becomes part of the test's name, so it has to be unique and made of letters
// and digits.
struct PortsCase {
    const char* name;
    DialogTexts texts;
    int signalInputs, signalOutputs, entityInputs, entityOutputs;
};

class MultiplePortsLayout : public testing::TestWithParam<PortsCase> {};

TEST_P(MultiplePortsLayout, ShowsAndLabelsThePortsItsDialogAsksFor)
{
    const PortsCase& c = GetParam();
    KRModel model(LibraryPrototypes());
    // The cast to a reference throws if the block isn't an HXBlock, which ends the test at once.
    // The same object is read again after the parameters are set.
    auto& block = dynamic_cast<HXBlock&>(model.addBlock("TesterVarNumPorts", "ports"));
    for (const auto& [name, text] : c.texts)
        model.setParam("ports", name, text);

    // Signal ports are counted as ordinary inputs and outputs, entity ports as left and right
    // connections.
    EXPECT_EQ(block.getGrNumInputPorts(), c.signalInputs);
    EXPECT_EQ(block.getGrNumOutputPorts(), c.signalOutputs);
    EXPECT_EQ(block.getGrNumLeftConnectionPorts(), c.entityInputs);
    EXPECT_EQ(block.getGrNumRightConnectionPorts(), c.entityOutputs);
    // Labels are compared in drawing order: signal inputs, signal outputs, entity inputs, entity
    // outputs. With the defaults that is SI0 to SI1, SO0 to SO2, EI0 to EI3 and EO0, ten in all.
    std::vector<std::string> expected = Labels("SI", c.signalInputs);
    for (const auto& more : {Labels("SO", c.signalOutputs), Labels("EI", c.entityInputs),
                             Labels("EO", c.entityOutputs)})
        expected.insert(expected.end(), more.begin(), more.end());
    const DrawnIcon icon = DrawIcon(block);
    EXPECT_EQ(icon.labels, expected);
    EXPECT_EQ(icon.steps, (std::vector<std::string>{"frame", "mark"}));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, MultiplePortsLayout,
    testing::Values(PortsCase{"Defaults", {}, 2, 3, 4, 1},
                    PortsCase{"Widest",
                              {{"NumSignalInputPorts", "32"},
                               {"NumSignalOutputPorts", "1"},
                               {"NumEntityInputPorts", "1000"},
                               {"NumEntityOutputPorts", "2"}},
                              32, 1, 1000, 2},
                    // A refused value leaves the ports of the last good one.
                    PortsCase{"Refused", {{"NumEntityInputPorts", "0"}}, 2, 3, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TesterMark, CutsEachCornerTenPixelsAlongItsSides)
{
    // A 40 pixel window has coordinates 0 to 39, so the far corners are cut at 39 and at 39 - 10 =
    // 29, not at 40 and 30.
    knWindow window(knRect{0, 0, 40, 40});
    TesterBlock::DrawTesterMark(&window, window.iconRect());
    std::vector<Stroke> strokes;
    for (const knDrawOp& op : window.displayList())
        if (op.kind == knDrawOpKind::LineTo)
            strokes.push_back({op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y});
    // The line type has to be set before the first stroke, hence the look at the front of the
    // list, which the stroke filter above leaves out.
    EXPECT_EQ(window.displayList().front().kind, knDrawOpKind::SetLineType);
    EXPECT_EQ(window.displayList().front().value, 0);
    // One stroke for each corner, in the order (0, 0), (39, 0), (0, 39), (39, 39). Order and
    // direction both count in this comparison.
    EXPECT_EQ(strokes, (std::vector<Stroke>{{10, 0, 0, 10}, {29, 0, 39, 10}, {10, 39, 0, 29},
                                             {29, 39, 39, 29}}));
}

struct CheckCase {
    const char* param;
    const char* text;
    const char* message;  // "" passes
};

class MultiplePortsCheck : public testing::TestWithParam<CheckCase> {};

// Placing the block with a refused text doesn't fail by itself; the refusal comes from Evaluate(),
// which returns an empty string when the check passes.
TEST_P(MultiplePortsCheck, RefusesAnythingButAPortCountInRange)
{
    PlacedBlock placed("TesterVarNumPorts", {{GetParam().param, GetParam().text}});
    const std::string message = GetParam().message;
    EXPECT_EQ(placed.Evaluate(), message.empty() ? "" : "HalvexDDv2:BlockError: " + message);
}

// The messages are compared in full. The two for signal ports end without a period and the two for
// entity ports with one, so that difference has to be kept.
constexpr const char* kSignalInputs =
    "Number of signal input ports must be a scalar positive integer less than or equal to 32";
constexpr const char* kSignalOutputs =
    "Number of signal output ports must be a scalar positive integer less than or equal to 32";
constexpr const char* kEntityInputs =
    "Number of entity input ports must be a scalar positive integer in the range [1, 1024].";
constexpr const char* kEntityOutputs =
    "Number of entity output ports must be a scalar positive integer in the range [1, 1024].";

// Both ends of the ranges are tried, then values that aren't real whole scalars. 4294967297 is
// 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so the range has to be tested before
// the value is narrowed to an integer. Without a name function the cases are numbered by position.
INSTANTIATE_TEST_SUITE_P(
    Values, MultiplePortsCheck,
    testing::Values(CheckCase{"NumSignalInputPorts", "32", ""},
                    CheckCase{"NumSignalInputPorts", "33", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "0", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "2.5", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "-1", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "NaN", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "Inf", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "1+2i", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "[1 2]", kSignalInputs},
                    CheckCase{"NumSignalInputPorts", "[]", kSignalInputs},
                    CheckCase{"NumSignalOutputPorts", "33", kSignalOutputs},
                    CheckCase{"NumSignalOutputPorts", "1", ""},
                    CheckCase{"NumEntityInputPorts", "1024", ""},
                    CheckCase{"NumEntityInputPorts", "1025", kEntityInputs},
                    CheckCase{"NumEntityInputPorts", "4294967297", kEntityInputs},
                    CheckCase{"NumEntityInputPorts", "Inf", kEntityInputs},
                    CheckCase{"NumEntityOutputPorts", "0", kEntityOutputs},
                    CheckCase{"NumEntityOutputPorts", "1e12", kEntityOutputs}));

TEST(MultiplePortsCheck, StopsAtTheFirstRefusedCount)
{
    // Both counts are out of range, but the exact comparison leaves no room for a second message
    // after the first.
    PlacedBlock placed("TesterVarNumPorts",
                       {{"NumSignalInputPorts", "0"}, {"NumEntityOutputPorts", "0"}});
    EXPECT_EQ(placed.Evaluate(), std::string("HalvexDDv2:BlockError: ") + kSignalInputs);
}

// Entities from a generator into the fourth entity input: the line is taken at edit time,
// and linking the model stops at the block, which never executes.
TEST(MultiplePortsModel, TakesLinesOnItsExtraPortsAndRefusesToExecute)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    // Six entity inputs have the indexes 0 to 5. The default of four ends at 3, so the line to
    // port 5 depends on this parameter having taken effect.
    m.Add("TesterVarNumPorts", "Ports", {{"NumEntityInputPorts", "6"}});
    // Index 6 is one past the last port. The first 19 characters are the identifier with its
    // colon, so the wording after it is left open.
    EXPECT_EQ(RaisedItem([&] { m.model.addEntityLine("Gen", 0, "Ports", 6); }).substr(0, 19),
              "Korrin:InvalidPort:");
    m.model.addEntityLine("Gen", 0, "Ports", 5);
    try {
        m.model.link();
        // FAIL records the failure and returns, so a model that links can't pass by skipping the
        // checks in the handler.
        FAIL() << "the model linked";
    } catch (const knsvDiagnosticException& e) {
        // With an empty list, at() throws and fails the test, where an unchecked index would be
        // undefined.
        const knsvDiagnosticItem& item = e.diagnostic().items.at(0);
        EXPECT_EQ(item.identifier, "Halvex:BlockDoesNotExecute");
        EXPECT_EQ(item.message,
                  "This block does not execute. You can only use it in edit mode for testing "
                  "only.");
        EXPECT_EQ(m.model.blockPaths(item), "model/Ports");
    }
}

}  // namespace
