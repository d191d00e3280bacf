// The five blocks as the user edits them: defaults, what the dialog callbacks show and
// enable, which ports an evaluated dialog shows, and the icons.
#include "library_models.h"

#include <korrin/block/kn_draw.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

std::vector<std::string> DialogTextsOf(HXBlock& block, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(block.getGrPrmValue(i));
    return texts;
}

std::vector<bool> Visible(HXBlock& block, std::vector<int> params)
{
    std::vector<bool> visible;
    for (int i : params)
        visible.push_back(block.getGrPrmVisible(i));
    return visible;
}

std::vector<bool> ShownOutputs(HXBlock& block, int count)
{
    std::vector<bool> shown;
    for (int i = 0; i < count; ++i)
        shown.push_back(block.isLogicalOutPortShown(i));
    return shown;
}

TEST(BlockDialog, DefaultsAsTheDialogShowsThem)
{
    PlacedBlock generator("TimeBasedEntityGen", {});
    EXPECT_EQ(DialogTextsOf(generator.Block(), 15),
              (std::vector<std::string>{"Blank", "Pause generation", "Immediate restart",
                                        "Intergeneration time from dialog", "Constant", "1",
                                        "12345", "0", "1", "1", "300", "on", "Off", "Off", "Off"}));
    PlacedBlock queue("FIFOQueue", {});
    EXPECT_EQ(DialogTextsOf(queue.Block(), 7),
              (std::vector<std::string>{"25", "off", "Off", "Off", "Off", "Off", "Off"}));
    EXPECT_FALSE(queue.Block().getGrPrmEnabled(6));
    PlacedBlock infinite("InfiniteServer", {});
    EXPECT_EQ(DialogTextsOf(infinite.Block(), 4),
              (std::vector<std::string>{"Dialog", "1", "500", "off"}));
    EXPECT_FALSE(infinite.Block().getGrPrmEnabled(9));
    PlacedBlock servers("NServer", {});
    EXPECT_EQ(DialogTextsOf(servers.Block(), 5),
              (std::vector<std::string>{"5", "Dialog", "1", "500", "off"}));
    EXPECT_FALSE(servers.Block().getGrPrmEnabled(10));
    PlacedBlock sink("EntitySink", {});
    EXPECT_EQ(DialogTextsOf(sink.Block(), 2), (std::vector<std::string>{"on", "Off"}));
}

// Parameters: ResponseWhenUnblocked 2, Distribution 4, Period 5, InitialSeed 6, Minimum 7,
// Maximum 8, Mean 9. The callback sets what a choice shows once the choice is made.
struct GeneratorCase {
    DialogTexts texts;
    std::vector<bool> visible;  // of parameters 2, 4, 5, 6, 7, 8, 9
};

class GeneratorDialogTest : public testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorDialogTest, ShowsWhatTheChoicesUse)
{
    PlacedBlock generator("TimeBasedEntityGen", GetParam().texts);
    EXPECT_EQ(Visible(generator.Block(), {2, 4, 5, 6, 7, 8, 9}), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, GeneratorDialogTest,
    testing::Values(
        GeneratorCase{{{"Distribution", "Constant"}}, {true, true, true, false, false, false, false}},
        GeneratorCase{{{"ResponseWhenBlocked", "Error"}, {"Distribution", "Constant"}},
                      {false, true, true, false, false, false, false}},
        GeneratorCase{{{"Distribution", "Uniform"}}, {true, true, false, true, true, true, false}},
        GeneratorCase{{{"Distribution", "Exponential"}}, {true, true, false, true, false, false, true}},
        GeneratorCase{{{"Distribution", "Exponential"},
                       {"GenerateEntitiesUpon", "Intergeneration time from port t"}},
                      {true, false, false, false, false, false, false}}));

TEST(BlockDialog, EvaluatedDialogsShowTheirPorts)
{
    PlacedBlock generator("TimeBasedEntityGen", {{"GenerateEntitiesUpon", "Intergeneration time from port t"},
                                                 {"StatPendingEntity", "On"}});
    ASSERT_EQ(generator.Evaluate(), "");
    EXPECT_TRUE(generator.Block().isLogicalInpPortShown(0));
    EXPECT_EQ(ShownOutputs(generator.Block(), 3), (std::vector<bool>{false, true, false}));

    PlacedBlock queue("FIFOQueue", {{"StatAverageWait", "Upon stop or pause"}});
    ASSERT_EQ(queue.Evaluate(), "");
    EXPECT_EQ(ShownOutputs(queue.Block(), 5), (std::vector<bool>{false, false, true, false, false}));

    PlacedBlock servers("NServer", {{"ServiceTimeFrom", "Signal port t"}, {"StatNumberDeparted", "On"}});
    EXPECT_FALSE(servers.Block().getGrPrmVisible(2));
    ASSERT_EQ(servers.Evaluate(), "");
    EXPECT_TRUE(servers.Block().isLogicalInpPortShown(0));
    EXPECT_EQ(ShownOutputs(servers.Block(), 6), (std::vector<bool>{true, false, false, false, false, false}));

    PlacedBlock infinite("InfiniteServer", {{"EnableTOPort", "on"}, {"StatNumberTimedout", "On"}});
    EXPECT_TRUE(infinite.Block().getGrPrmEnabled(9));
    ASSERT_EQ(infinite.Evaluate(), "");
    EXPECT_FALSE(infinite.Block().isLogicalInpPortShown(0));
    EXPECT_EQ(ShownOutputs(infinite.Block(), 6), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(BlockDialog, AClosedSinkHidesItsStatisticAndItsPort)
{
    PlacedBlock sink("EntitySink", {{"StatNumberArrived", "On"}, {"PathOpen", "off"}});
    EXPECT_FALSE(sink.Block().getGrPrmVisible(1));
    ASSERT_EQ(sink.Evaluate(), "");
    EXPECT_FALSE(sink.Block().isLogicalOutPortShown(0));
    sink.Set("PathOpen", "on");
    EXPECT_TRUE(sink.Block().getGrPrmVisible(1));
    ASSERT_EQ(sink.Evaluate(), "");
    EXPECT_TRUE(sink.Block().isLogicalOutPortShown(0));
}

// The image and the labels each icon draws.
struct IconCase {
    const char* type;
    std::string image;
    std::vector<std::string> labels;
};

class BlockIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(BlockIconTest, DrawsItsImageAndPortLabels)
{
    PlacedBlock placed(GetParam().type, {});
    HXBlock& block = placed.Block();
    // The icon labels the shown ports only; a placed block shows its switched-on statistics.
    for (int i = 0; i < block.getNumLogicalInpPorts(); ++i)
        block.setLogicalInpPortShown(i, true);
    for (int i = 0; i < block.getNumLogicalOutPorts(); ++i)
        block.setLogicalOutPortShown(i, true);
    knWindow window(knRect{0, 0, 60, 80});
    block.Draw(&window, window.iconRect());
    std::string image;
    std::vector<std::string> labels;
    for (const knDrawOp& op : window.displayList()) {
        if (op.kind == knDrawOpKind::Image)
            image = op.text;
        if (op.kind == knDrawOpKind::PortLabel)
            labels.push_back(op.text);
    }
    EXPECT_EQ(window.displayList().front().kind, knDrawOpKind::FrameAndFillIcon);
    EXPECT_EQ(image, GetParam().image);
    EXPECT_EQ(labels, GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, BlockIconTest,
    testing::Values(IconCase{"TimeBasedEntityGen", "generatorTime.jpg", {"t", "#d", "pe", "w", "OUT"}},
                    IconCase{"FIFOQueue", "queueFIFO.jpg", {"#d", "#n", "w", "len", "#to", "IN", "OUT"}},
                    IconCase{"InfiniteServer", "serverInf.jpg",
                             {"t", "#d", "#n", "pe", "#pe", "w", "#to", "IN", "OUT"}},
                    IconCase{"NServer", "serverN.jpg", {"t", "#d", "#n", "pe", "#pe", "w", "#to", "IN", "OUT"}},
                    IconCase{"EntitySink", "entitySink.jpg", {"#a", "IN"}}),
    [](const auto& info) { return std::string(info.param.type); });

}  // namespace
