// The testers on the host at edit time: their icons (image, tester mark, plots and labels),
// the banners of their dialog descriptions, what their dialog callbacks show and which ports
// their parameters show.
#include "tester_icons.h"

#include "blocks/library_models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;
using namespace testertest;

namespace {

using Steps = std::vector<std::string>;
using Labels = std::vector<std::string>;

// What one tester's icon should record when drawn. Steps are in drawing order, so a mark drawn
// before the image differs from one drawn after it. Labels list the signal inputs first, then the
// signal outputs, then the entity ports IN and OUT.
struct IconCase {
    const char* type;
    std::string image;  // "" for none
    Steps steps;
    Labels labels;
};

// Carries the rows to the test below and holds no state; each row places its own block.
class TesterIcon : public testing::TestWithParam<IconCase> {};

// Evaluation must pass before the icon is drawn, hence the ASSERT: after a parameter error the
// comparisons that follow would only add noise. The ports are then shown by hand, so the expected
// labels don't depend on which statistics are on by default.
TEST_P(TesterIcon, DrawsItsImageTheMarkAndItsLabels)
{
    PlacedBlock placed(GetParam().type, {});
    ASSERT_EQ(placed.Evaluate(), "");
    HXBlock& block = placed.Block();
    // The icon labels the shown ports only.
    for (int i = 0; i < block.getNumLogicalInpPorts(); ++i)
        block.setLogicalInpPortShown(i, true);
    for (int i = 0; i < block.getNumLogicalOutPorts(); ++i)
        block.setLogicalOutPortShown(i, true);
    // Drawn after the loops above, since a port still hidden would be missing from the labels.
    const DrawnIcon icon = DrawIcon(block);
    EXPECT_EQ(icon.steps, GetParam().steps);
    EXPECT_EQ(icon.labels, GetParam().labels);
    EXPECT_EQ(icon.image, GetParam().image);
    // The two testers without an image have no flag or location to compare; for them the empty
    // name checked above is enough.
    if (!GetParam().image.empty()) {
        EXPECT_TRUE(icon.imageFlag);
        EXPECT_EQ(icon.imageLocation, 4);
    }
}

// The order shared by the testers with an image, except the FIFO queue, which draws its mark
// before the image and so spells out its own steps.
const Steps kMarkAfterImage = {"frame", "image", "mark"};

// The last argument names each test after its block type. Test names must be unique, so a second
// row for the same type would need another naming rule.
INSTANTIATE_TEST_SUITE_P(
    Testers, TesterIcon,
    testing::Values(
        IconCase{"TesterEntitySink", "entitySink.jpg", kMarkAfterImage, {"#a", "IN"}},
        IconCase{"TesterEvtEntGen", "genEventEntity.jpg", kMarkAfterImage, {"vc", "#d", "OUT"}},
        IconCase{"TesterFIFOQueue", "queueFIFO.jpg", {"frame", "mark", "image"},
                 {"#d", "#n", "#to", "IN", "OUT"}},
        IconCase{"TesterNServer", "serverN.jpg", kMarkAfterImage,
                 {"t", "#d", "#n", "#pe", "#to", "IN", "OUT"}},
        IconCase{"TesterGetAttribute", "attrGet.jpg", kMarkAfterImage, {"#d", "A1", "IN", "OUT"}},
        IconCase{"TesterSetAttribute", "attrSet.jpg", kMarkAfterImage, {"A1", "#d", "IN", "OUT"}},
        IconCase{"TesterRandomNumberGen", "", {"frame", "mark", "plot"}, {}},
        IconCase{"TesterSequenceGen", "", {"frame", "mark", "plot"}, {}}),
    [](const auto& info) { return std::string(info.param.type); });

// A plain test that doesn't use the fixture above; the parameterised ones run under the prefix
// "Testers/", so the shared name doesn't clash.
TEST(TesterIcon, TheGeneratorTagsItsInputByItsUpdateType)
{
    for (const auto& [upon, tag] : {std::pair{"Sample-time hit from port ts", "ts"},
                                    std::pair{"Trigger from port tr", "tr"},
                                    std::pair{"Change in signal from port vc", "vc"},
                                    std::pair{"Function call from port fcn", ""}}) {
        // A new block for each update type, so no row inherits a tag from the one before. The
        // ports stay as the parameters leave them, and the input's label comes first in the list.
        // For a function call the label is present but empty.
        PlacedBlock placed("TesterEvtEntGen", {{"GenerateEntitiesUpon", upon}});
        EXPECT_EQ(DrawIcon(placed.Block()).labels.at(0), tag) << upon;
    }
}

TEST(TesterDialog, EveryDescriptionOpensWithItsBanner)
{
    const std::string banner = "**** HALVEX TESTER BLOCK ****\n\n";
    // One asterisk more on each side than the other banner. The fifth character already differs,
    // so a description with the wrong banner can't pass as the right one.
    const std::string wide = "***** HALVEX TESTER BLOCK *****\n\n";
    for (const auto& [type, expected] :
         {std::pair{"TesterVarNumPorts", wide}, std::pair{"TesterEvtEntGen", banner},
          std::pair{"TesterEntitySink", banner}, std::pair{"TesterGetAttribute", banner},
          std::pair{"TesterSetAttribute", banner}, std::pair{"TesterSequenceGen", wide},
          std::pair{"TesterNServer", banner}, std::pair{"TesterRandomNumberGen", wide},
          std::pair{"TesterFIFOQueue", wide}}) {
        PlacedBlock placed(type, {});
        const std::string description = placed.Block().GetDialog()->GetDescription();
        // substr stops at the end of a shorter description, so a missing banner shows up as a
        // failed comparison and not as an exception.
        EXPECT_EQ(description.substr(0, expected.size()), expected) << type;
        // The banner alone isn't enough; some text must follow it.
        EXPECT_GT(description.size(), expected.size()) << type;
    }
}

// Visibility of parameters 1 to 5 (Minimum, Maximum, NumPoints, Mean, Seed) by distribution.
TEST(TesterDialog, TheRandomNumberTesterShowsTheParametersOfItsDistribution)
{
    // The flags stand in parameter order, so the last one is Seed, visible for each of the three
    // distributions.
    const struct {
        const char* distribution;
        std::vector<bool> visible;
    } cases[] = {
        {"Uniform continuous", {true, true, false, false, true}},
        {"Uniform discrete", {true, true, true, false, true}},
        {"Exponential", {false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        PlacedBlock placed("TesterRandomNumberGen", {{"Distribution", c.distribution}});
        std::vector<bool> visible;
        // Starts at 1 because index 0 is the distribution popup itself. A parameter inserted
        // before Seed would shift these indices and the flags above.
        for (int i = 1; i <= 5; ++i)
            visible.push_back(placed.Block().getGrPrmVisible(i));
        EXPECT_EQ(visible, c.visible) << c.distribution;
    }
}

// The edge popup: hidden for sample-time hits, prompted by the update for a trigger and a
// value change, left as it was for a function call; the priority shown by its switch.
TEST(TesterDialog, TheGeneratorShowsTheEdgeAndPriorityItsUpdateUses)
{
    // One block goes through all the steps, and their order matters. The function call is chosen
    // once after the edge popup was hidden and once after it was shown; only the pair proves that
    // it leaves the popup alone. Parameter 1 is the edge popup, 3 the priority.
    PlacedBlock placed("TesterEvtEntGen", {});
    HXBlock& block = placed.Block();
    placed.Set("GenerateEntitiesUpon", "Sample-time hit from port ts");
    EXPECT_FALSE(block.getGrPrmVisible(1));
    placed.Set("GenerateEntitiesUpon", "Function call from port fcn");
    EXPECT_FALSE(block.getGrPrmVisible(1));
    placed.Set("GenerateEntitiesUpon", "Trigger from port tr");
    EXPECT_TRUE(block.getGrPrmVisible(1));
    EXPECT_EQ(block.getGrPrmPrompt(1), "Trigger type: ");
    placed.Set("GenerateEntitiesUpon", "Function call from port fcn");
    EXPECT_TRUE(block.getGrPrmVisible(1));
    placed.Set("GenerateEntitiesUpon", "Change in signal from port vc");
    EXPECT_EQ(block.getGrPrmPrompt(1), "Type of change in signal value: ");
    placed.Set("SpecifyEventPriority", "on");
    EXPECT_TRUE(block.getGrPrmVisible(3));
    placed.Set("SpecifyEventPriority", "off");
    EXPECT_FALSE(block.getGrPrmVisible(3));
}

// The path switch and the missing-attribute choice hide a parameter, while the time-out switch
// greys one out: the first two are read through visibility, the last through the enabled state.
TEST(TesterDialog, SwitchesShowAndEnableTheParametersTheyGovern)
{
    // The switch is given at placing and not through Set, so this also checks that texts entered
    // at placing reach the dialog's state.
    PlacedBlock sink("TesterEntitySink", {{"PathOpen", "off"}});
    EXPECT_FALSE(sink.Block().getGrPrmVisible(1));
    PlacedBlock get("TesterGetAttribute", {});
    get.Set("AttributeMissing", "Default value");
    EXPECT_TRUE(get.Block().getGrPrmVisible(2));
    get.Set("AttributeMissing", "Error");
    EXPECT_FALSE(get.Block().getGrPrmVisible(2));
    // The number is the dialog index of the parameter that EnableTOPort enables, 4 in the queue
    // and 6 in the server.
    for (const auto& [type, timedOut] :
         {std::pair{"TesterFIFOQueue", 4}, std::pair{"TesterNServer", 6}}) {
        PlacedBlock placed(type, {});
        EXPECT_FALSE(placed.Block().getGrPrmEnabled(timedOut)) << type;
        placed.Set("EnableTOPort", "on");
        EXPECT_TRUE(placed.Block().getGrPrmEnabled(timedOut)) << type;
    }
}

// The vectors hold one flag for each logical signal port, hidden ones included, so their length
// checks the number of ports too. Entity ports don't count: the FIFO queue has IN and OUT, yet its
// inputs are {}.
struct PortsCase {
    const char* type;
    DialogTexts texts;
    std::vector<bool> inputs;   // shown, by logical index
    std::vector<bool> outputs;
};

class TesterPorts : public testing::TestWithParam<PortsCase> {};

// The ports are read after the evaluation has passed, and unlike in the icon test none is shown by
// hand: what is compared is what the parameters alone ask for.
TEST_P(TesterPorts, ShowsThePortsItsParametersAskFor)
{
    PlacedBlock placed(GetParam().type, GetParam().texts);
    ASSERT_EQ(placed.Evaluate(), "");
    HXBlock& block = placed.Block();
    std::vector<bool> inputs, outputs;
    for (int i = 0; i < block.getNumLogicalInpPorts(); ++i)
        inputs.push_back(block.isLogicalInpPortShown(i));
    for (int i = 0; i < block.getNumLogicalOutPorts(); ++i)
        outputs.push_back(block.isLogicalOutPortShown(i));
    EXPECT_EQ(inputs, GetParam().inputs);
    EXPECT_EQ(outputs, GetParam().outputs);
}

// A statistic's port appears for "Upon stop or pause" as well as for "On". The sink with its path
// closed hides "#a" even with the statistic on. For the server, "#pe" is the third output, after
// "#d" and "#n", and the service time input shows without being asked for.
INSTANTIATE_TEST_SUITE_P(
    Testers, TesterPorts,
    testing::Values(
        PortsCase{"TesterEntitySink", {{"StatNumberArrived", "On"}}, {}, {true}},
        PortsCase{"TesterEntitySink", {{"StatNumberArrived", "On"}, {"PathOpen", "off"}}, {},
                  {false}},
        PortsCase{"TesterEvtEntGen", {}, {true}, {false}},
        PortsCase{"TesterEvtEntGen", {{"StatNumberDeparted", "Upon stop or pause"}}, {true},
                  {true}},
        // "#to" follows its switch alone.
        PortsCase{"TesterFIFOQueue", {{"StatNumberTimedout", "On"}}, {}, {false, false, true}},
        PortsCase{"TesterNServer", {{"StatNumberPending", "On"}}, {true},
                  {false, false, true, false}},
        PortsCase{"TesterGetAttribute", {}, {}, {false, true}},
        PortsCase{"TesterSetAttribute", {{"StatNumberDeparted", "On"}}, {true}, {true}},
        PortsCase{"TesterRandomNumberGen", {}, {}, {true}},
        PortsCase{"TesterSequenceGen", {}, {}, {true}}));

}  // namespace
