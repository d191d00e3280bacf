// The library's blocks as the user edits them: defaults, what the dialog callbacks show and
// enable, which ports an evaluated dialog shows, and the icons.
#include "library_models.h"

#include <korrin/block/kn_draw.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

// Reads the first count parameters and leaves the rest of the dialog unchecked: the InfiniteServer
// defaults compare four texts although the block also has a parameter 9.
std::vector<std::string> DialogTextsOf(HXBlock& block, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(block.getGrPrmValue(i));
    return texts;
}

// The result follows the order of params, not the parameter numbers: {1, 3} gives two flags, the
// second for parameter 3.
std::vector<bool> Visible(HXBlock& block, std::vector<int> params)
{
    std::vector<bool> visible;
    for (int i : params)
        visible.push_back(block.getGrPrmVisible(i));
    return visible;
}

// The indices are logical ports, so a hidden port keeps its place as false and those after it do
// not move up. The position of a true value therefore tells which output is shown.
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
    // The timeout port is off by default, which leaves parameter 9 disabled;
    // EvaluatedDialogsShowTheirPorts turns EnableTOPort on and finds it enabled.
    EXPECT_FALSE(infinite.Block().getGrPrmEnabled(9));
    PlacedBlock servers("NServer", {});
    EXPECT_EQ(DialogTextsOf(servers.Block(), 5),
              (std::vector<std::string>{"5", "Dialog", "1", "500", "off"}));
    // NServer has one more parameter at the front, "5", so the indices are one higher than in
    // InfiniteServer: the service time source is at 1 instead of 0, and the disabled parameter at
    // 10 instead of 9.
    EXPECT_FALSE(servers.Block().getGrPrmEnabled(10));
    PlacedBlock sink("EntitySink", {});
    EXPECT_EQ(DialogTextsOf(sink.Block(), 2), (std::vector<std::string>{"on", "Off"}));
}

TEST(BlockDialog, SignalEventBlockDefaults)
{
    const struct {
        const char* type;
        // The length of this list decides how many parameters are compared. An empty list, as for
        // EntityFcnCall, compares none and leaves the check that the block can be placed and its
        // defaults evaluate.
        std::vector<std::string> texts;
    } cases[] = {
        {"EvtEntGen",
         {"Blank", "Change in signal from port vc", "Rising", "off", "300", "on",
          "Discard generated entities", "Off", "Off", "Off"}},
        {"EventFilter", {"on", "Sample-time hit from port ts", "Rising", "off", "20"}},
        {"SignalLatch",
         {"0", "Change in signal from port wvc", "Rising", "on", "7100",
          "Change in signal from port rvc", "Falling", "on", "7000", "off", "off", "on"}},
        {"InitialValue", {"1"}},
        {"RandomNumberGen", {"Exponential", "0", "1", "2", "1", "12345"}},
        {"SequenceGen", {"[3 1 4 2 1 7 5 2].'", "Cyclic repetition"}},
        {"EnabledGate", {"off", "2200", "Off"}},
        {"ReleaseGate", {"Change in signal from port vc", "Rising", "off", "2200", "Off"}},
        {"EntityFcnCall", {}},
    };
    for (const auto& c : cases) {
        PlacedBlock placed(c.type, {});
        EXPECT_EQ(DialogTextsOf(placed.Block(), static_cast<int>(c.texts.size())), c.texts)
            << c.type;
        // Defaults must be usable as they stand: an empty string means that evaluating them
        // reported no error.
        EXPECT_EQ(placed.Evaluate(), "") << c.type;
    }
}

// What each choice shows, as the dialog callbacks set it once the choice is made; the edge
// popup's prompt follows the kind of update.
struct ChoiceCase {
    const char* type;
    // Edits are applied in the order listed and a parameter may appear twice, as when EnableEvents
    // is turned off and on again. Order matters, since a callback can depend on what was chosen
    // before it.
    DialogTexts texts;
    std::vector<int> params;
    // Runs parallel to params: entry k is the expected visibility of the parameter at params[k],
    // so the two must have the same length.
    std::vector<bool> visible;
    int edgeParam;            // -1: no prompt to check
    // Compared in full, and ignored when edgeParam is negative.
    std::string edgePrompt;
};

class SignalEventDialogTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SignalEventDialogTest, ShowsWhatTheChoicesUse)
{
    const ChoiceCase& c = GetParam();
    PlacedBlock placed(c.type, c.texts);
    // Evaluate is not called first, so the visibility seen here is the work of the dialog
    // callbacks that ran while the texts were set.
    EXPECT_EQ(Visible(placed.Block(), c.params), c.visible);
    if (c.edgeParam >= 0) {
        EXPECT_EQ(placed.Block().getGrPrmPrompt(c.edgeParam), c.edgePrompt);
    }
}

// The space after the colon is part of both prompts and takes part in the comparison.
const std::string kTriggerPrompt = "Trigger type: ";
const std::string kChangePrompt = "Type of change in signal value: ";

// A row names just the texts it changes, and the rest stay at their defaults. With EventFilter's
// EnableEvents turned off and on, parameters 1 and 3 return, but 2 stays hidden because a
// sample-time hit has no edge to choose, and 4 because the priority switch is off by default. The
// first generator row shows 4 and 6 because its priority and blocking switches default to "on".
INSTANTIATE_TEST_SUITE_P(
    Choices, SignalEventDialogTest,
    testing::Values(
        // Generator: SignalEdgeType 2, EventPriority 4, ResponseDuringBlockage 6.
        ChoiceCase{"EvtEntGen", {{"GenerateEntitiesUpon", "Trigger from port tr"}}, {2, 4, 6},
                   {true, true, true}, 2, kTriggerPrompt},
        ChoiceCase{"EvtEntGen", {{"GenerateEntitiesUpon", "Change in signal from port vc"}},
                   {2}, {true}, 2, kChangePrompt},
        ChoiceCase{"EvtEntGen", {{"GenerateEntitiesUpon", "Function call from port fcn"}},
                   {2}, {false}, -1, ""},
        ChoiceCase{"EvtEntGen", {{"GenerateEntitiesUpon", "Sample-time hit from port ts"}},
                   {2}, {false}, -1, ""},
        ChoiceCase{"EvtEntGen",
                   {{"SpecifyEventPriority", "off"}, {"AllowBlocking", "off"}},
                   {4, 6}, {false, false}, -1, ""},
        // Filter: TypeOfEvent 1 to EventPriority 4 hidden with EnableEvents off; turned on
        // again, the edge and the priority follow the current choices.
        ChoiceCase{"EventFilter", {{"EnableEvents", "off"}}, {1, 2, 3, 4},
                   {false, false, false, false}, -1, ""},
        ChoiceCase{"EventFilter",
                   {{"TypeOfEvent", "Change in signal from port vc"},
                    {"SpecifyEventPriority", "on"}, {"EnableEvents", "off"},
                    {"EnableEvents", "on"}},
                   {1, 2, 3, 4}, {true, true, true, true}, 2, kChangePrompt},
        ChoiceCase{"EventFilter", {{"EnableEvents", "off"}, {"EnableEvents", "on"}},
                   {1, 2, 3, 4}, {true, false, true, false}, -1, ""},
        ChoiceCase{"EventFilter", {{"TypeOfEvent", "Trigger from port tr"}}, {2}, {true}, 2,
                   kTriggerPrompt},
        // Latch: WriteSignalDir 2, WriteEventPriority 4, ReadSignalDir 6,
        // ReadEventPriorityOpt 7, ReadEventPriority 8.
        ChoiceCase{"SignalLatch", {{"WriteUpon", "Sample-time hit from port wts"}}, {2}, {false},
                   -1, ""},
        ChoiceCase{"SignalLatch", {{"WriteEventPriorityOpt", "off"}}, {4}, {false}, -1, ""},
        ChoiceCase{"SignalLatch", {{"ReadUpon", "Write to memory event"}}, {6, 7, 8},
                   {false, false, false}, -1, ""},
        // Back from "Write to memory event" the read priority shows though its switch is
        // off, until the switch is touched.
        ChoiceCase{"SignalLatch",
                   {{"ReadEventPriorityOpt", "off"}, {"ReadUpon", "Write to memory event"},
                    {"ReadUpon", "Trigger from port rtr"}},
                   {6, 7, 8}, {true, true, true}, 6, kTriggerPrompt},
        ChoiceCase{"SignalLatch",
                   {{"ReadUpon", "Trigger from port rtr"}, {"ReadEventPriorityOpt", "off"}},
                   {8}, {false}, -1, ""},
        // Random number: Minimum 1, Maximum 2, NumPoints 3, Mean 4, Seed 5.
        ChoiceCase{"RandomNumberGen", {{"Distribution", "Exponential"}}, {1, 2, 3, 4, 5},
                   {false, false, false, true, true}, -1, ""},
        ChoiceCase{"RandomNumberGen", {{"Distribution", "Uniform"}}, {1, 2, 3, 4, 5},
                   {true, true, false, false, true}, -1, ""},
        ChoiceCase{"RandomNumberGen", {{"Distribution", "Discrete uniform"}}, {1, 2, 3, 4, 5},
                   {true, true, true, false, true}, -1, ""},
        // Enabled gate: EventPriority 1. Release gate: SignalEdgeType 1, EventPriority 3.
        ChoiceCase{"EnabledGate", {}, {1}, {false}, -1, ""},
        ChoiceCase{"EnabledGate", {{"SpecifyEventPriority", "on"}}, {1}, {true}, -1, ""},
        ChoiceCase{"ReleaseGate", {}, {1, 3}, {true, false}, 1, kChangePrompt},
        ChoiceCase{"ReleaseGate",
                   {{"OpenGateUpon", "Trigger from port tr"}, {"SpecifyEventPriority", "on"}},
                   {1, 3}, {true, true}, 1, kTriggerPrompt},
        ChoiceCase{"ReleaseGate", {{"OpenGateUpon", "Sample-time hit from port ts"}}, {1},
                   {false}, -1, ""},
        ChoiceCase{"ReleaseGate", {{"OpenGateUpon", "Function call from port fcn"}}, {1},
                   {false}, -1, ""}));

TEST(BlockDialog, SignalEventBlocksShowTheirPorts)
{
    PlacedBlock generator("EvtEntGen", {{"StatPendingEntity", "On"}});
    ASSERT_EQ(generator.Evaluate(), "");
    EXPECT_TRUE(generator.Block().isLogicalInpPortShown(0));
    // The outputs are "#d", "pe" and "w" in that order, so switching on the pending-entity
    // statistic shows index 1 and nothing else.
    EXPECT_EQ(ShownOutputs(generator.Block(), 3), (std::vector<bool>{false, true, false}));

    // ReportMemUponRead is on by default and would show the last output, so it is turned off here
    // to leave the state output, index 0, alone.
    PlacedBlock latch("SignalLatch", {{"ReportState", "on"}, {"ReportMemUponRead", "off"}});
    ASSERT_EQ(latch.Evaluate(), "");
    EXPECT_TRUE(latch.Block().isLogicalInpPortShown(1));
    EXPECT_EQ(ShownOutputs(latch.Block(), 3), (std::vector<bool>{true, false, false}));
    // Reading upon a write needs no read signal, so input 1 disappears while input 2, the value to
    // store, keeps its number. The dialog is evaluated again before the ports are checked, because
    // they follow the evaluated settings.
    latch.Set("ReadUpon", "Write to memory event");
    ASSERT_EQ(latch.Evaluate(), "");
    EXPECT_FALSE(latch.Block().isLogicalInpPortShown(1));
    EXPECT_TRUE(latch.Block().isLogicalInpPortShown(2));

    for (const char* type : {"EventFilter", "InitialValue", "RandomNumberGen", "SequenceGen"}) {
        PlacedBlock placed(type, {});
        ASSERT_EQ(placed.Evaluate(), "") << type;
        EXPECT_TRUE(placed.Block().isLogicalOutPortShown(0)) << type;
    }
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
    // These indices must stay in the order of the flags in GeneratorCase. Parameter 3, which
    // chooses between dialog and port, is left out.
    EXPECT_EQ(Visible(generator.Block(), {2, 4, 5, 6, 7, 8, 9}), GetParam().visible);
}

// A constant distribution shows the period, a uniform one the seed, minimum and maximum, an
// exponential one the seed and mean. In the last row the time comes from port t, which hides the
// distribution and its parameters although Exponential was chosen first. Parameter 2 follows the
// blocking response alone: it goes with "Error" and stays when the time comes from the port.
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

    // The statistic has more settings than "On" and "Off": "Upon stop or pause" also shows its
    // port, here "w" at index 2.
    PlacedBlock queue("FIFOQueue", {{"StatAverageWait", "Upon stop or pause"}});
    ASSERT_EQ(queue.Evaluate(), "");
    EXPECT_EQ(ShownOutputs(queue.Block(), 5), (std::vector<bool>{false, false, true, false, false}));

    PlacedBlock servers("NServer", {{"ServiceTimeFrom", "Signal port t"}, {"StatNumberDeparted", "On"}});
    // Parameter 2 is the service time typed in the dialog, hidden once the time comes from port t.
    // This is checked before Evaluate because the callback has already set it; the ports below are
    // checked after it.
    EXPECT_FALSE(servers.Block().getGrPrmVisible(2));
    ASSERT_EQ(servers.Evaluate(), "");
    EXPECT_TRUE(servers.Block().isLogicalInpPortShown(0));
    EXPECT_EQ(ShownOutputs(servers.Block(), 6), (std::vector<bool>{true, false, false, false, false, false}));

    PlacedBlock infinite("InfiniteServer", {{"EnableTOPort", "on"}, {"StatNumberTimedout", "On"}});
    // EnableTOPort is what enables parameter 9, so it comes first in the texts, ahead of the
    // timed-out statistic.
    EXPECT_TRUE(infinite.Block().getGrPrmEnabled(9));
    ASSERT_EQ(infinite.Evaluate(), "");
    // The service time still comes from the dialog by default, so input 0 stays hidden; enabling
    // timeouts does not bring it back.
    EXPECT_FALSE(infinite.Block().isLogicalInpPortShown(0));
    EXPECT_EQ(ShownOutputs(infinite.Block(), 6), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(BlockDialog, AClosedSinkHidesItsStatisticAndItsPort)
{
    // The statistic is set to "On" before the path is closed and is never set again. Its port is
    // hidden while the path is closed although the setting is on, and reopening the path brings
    // back both parameter and port, so the choice survives being hidden.
    PlacedBlock sink("EntitySink", {{"StatNumberArrived", "On"}, {"PathOpen", "off"}});
    EXPECT_FALSE(sink.Block().getGrPrmVisible(1));
    ASSERT_EQ(sink.Evaluate(), "");
    EXPECT_FALSE(sink.Block().isLogicalOutPortShown(0));
    sink.Set("PathOpen", "on");
    EXPECT_TRUE(sink.Block().getGrPrmVisible(1));
    ASSERT_EQ(sink.Evaluate(), "");
    EXPECT_TRUE(sink.Block().isLogicalOutPortShown(0));
}

// Generating upon function calls makes input 0 a function-call input of dynamic dimensions.
TEST(BlockDialog, TheGeneratorsFunctionCallInputIsDeclaredSo)
{
    // The second value of each pair is the expected data type and also decides the dimensions
    // check: 9 goes with dynamic dimensions, 0 with fixed ones.
    for (const auto& [upon, dataType] : {std::pair{"Function call from port fcn", 9},
                                         std::pair{"Change in signal from port vc", 0}}) {
        PlacedBlock generator("EvtEntGen", {{"GenerateEntitiesUpon", upon}});
        ASSERT_EQ(generator.Evaluate(), "");
        // The order counts: the dialog is evaluated so that the block knows its choice of event,
        // then the precompile data is set up, and only then is the input's port data read.
        generator.Block().InitOrCheckPreCompileData();
        const knPreCompPortData input = generator.Block().getPreCompInputPort(0);
        EXPECT_EQ(input.dataType, dataType) << upon;
        EXPECT_EQ(input.dims.isDynamic(), dataType == 9) << upon;
    }
}

// The image and the labels each icon draws.
struct IconCase {
    const char* type;
    // The file name the icon draws. It would be compared as an empty string if no image operation
    // were drawn.
    std::string image;
    // Port labels in drawing order: signal inputs, signal outputs, then the entity ports.
    std::vector<std::string> labels;
};

class BlockIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(BlockIconTest, DrawsItsImageAndPortLabels)
{
    // The dialog is placed but not evaluated, and in this state the icons label ports whose
    // settings are off: a default FIFOQueue has its statistics "Off" yet draws "#d" to "#to".
    // After Evaluate the labels follow the ports shown, so calling it here would change the
    // expected lists.
    PlacedBlock placed(GetParam().type, {});
    knWindow window(knRect{0, 0, 60, 80});
    placed.Block().Draw(&window, window.iconRect());
    std::string image;
    std::vector<std::string> labels;
    for (const knDrawOp& op : window.displayList()) {
        if (op.kind == knDrawOpKind::Image)
            image = op.text;
        if (op.kind == knDrawOpKind::PortLabel)
            labels.push_back(op.text);
    }
    // The frame fills the icon's background, so it has to come first; drawn later it would cover
    // the image and the labels.
    EXPECT_EQ(window.displayList().front().kind, knDrawOpKind::FrameAndFillIcon);
    EXPECT_EQ(image, GetParam().image);
    EXPECT_EQ(labels, GetParam().labels);
}

// The function at the end names each test after its block type, so a type can appear once in this
// list and must be made of characters that GoogleTest accepts in a name. InitialValue draws its
// image but no port labels, hence the empty list.
INSTANTIATE_TEST_SUITE_P(
    Icons, BlockIconTest,
    testing::Values(IconCase{"TimeBasedEntityGen", "generatorTime.jpg", {"t", "#d", "pe", "w", "OUT"}},
                    IconCase{"FIFOQueue", "queueFIFO.jpg", {"#d", "#n", "w", "len", "#to", "IN", "OUT"}},
                    IconCase{"InfiniteServer", "serverInf.jpg",
                             {"t", "#d", "#n", "pe", "#pe", "w", "#to", "IN", "OUT"}},
                    IconCase{"NServer", "serverN.jpg", {"t", "#d", "#n", "pe", "#pe", "w", "#to", "IN", "OUT"}},
                    IconCase{"EntitySink", "entitySink.jpg", {"#a", "IN"}},
                    IconCase{"EvtEntGen", "genEventEntity.jpg", {"vc", "#d", "pe", "w", "OUT"}},
                    IconCase{"SignalLatch", "gatesSigLatch.jpg",
                             {"wvc", "rvc", "in", "st", "mem", "out"}},
                    IconCase{"InitialValue", "signalInitValue.bmp", {}},
                    IconCase{"EnabledGate", "gatesEnable.jpg", {"en", "#d", "IN", "OUT"}},
                    IconCase{"ReleaseGate", "gatesRelease.jpg", {"vc", "#d", "IN", "OUT"}},
                    IconCase{"EntityFcnCall", "genEventEntity.jpg", {"f1", "IN", "OUT"}}),
    [](const auto& info) { return std::string(info.param.type); });

// The operations are returned by value because the window they were drawn into is gone when the
// function returns.
std::vector<knDrawOp> DrawnBy(HXBlock& block)
{
    knWindow window(knRect{0, 0, 60, 80});
    block.Draw(&window, window.iconRect());
    return window.displayList();
}

TEST(BlockIcon, TheGeneratorTagsItsInputByWhatGenerates)
{
    for (const auto& [upon, tag] : {std::pair{"Sample-time hit from port ts", "ts"},
                                    std::pair{"Trigger from port tr", "tr"},
                                    std::pair{"Function call from port fcn", "fcn"}}) {
        PlacedBlock placed("EvtEntGen", {{"GenerateEntitiesUpon", upon}});
        std::vector<std::string> labels;
        for (const knDrawOp& op : DrawnBy(placed.Block()))
            if (op.kind == knDrawOpKind::PortLabel)
                labels.push_back(op.text);
        // front() needs at least one label. ASSERT leaves the whole test, so an icon without
        // labels also ends the loop for the choices after it.
        ASSERT_FALSE(labels.empty());
        // The input's tag is the first label drawn. The dialog has not been evaluated, so the tag
        // follows the chosen text directly.
        EXPECT_EQ(labels.front(), tag);
    }
}

TEST(BlockIcon, TheFilterNamesTheEventsThatPass)
{
    // The untouched filter shows "ts" because sample-time hits are its default event. With
    // EnableEvents off the icon shows "~" instead of naming the event type that is still selected.
    for (const auto& [texts, shown] :
         {std::pair{DialogTexts{}, "ts"},
          std::pair{DialogTexts{{"TypeOfEvent", "Change in signal from port vc"}}, "vc"},
          std::pair{DialogTexts{{"EnableEvents", "off"}}, "~"}}) {
        PlacedBlock placed("EventFilter", texts);
        std::vector<std::string> drawn;
        for (const knDrawOp& op : DrawnBy(placed.Block()))
            if (op.kind == knDrawOpKind::TextInRect)
                drawn.push_back(op.text);
        // The whole list is compared, so the icon must draw exactly one text.
        EXPECT_EQ(drawn, std::vector<std::string>{shown});
    }
}

// The random-number block plots its fixed sample at once; the sequence generator plots its
// sequence once its parameters have evaluated, and shows the frame alone before.
TEST(BlockIcon, ValueSourcesPlotInTheirIcons)
{
    const auto lines = [](const std::vector<knDrawOp>& ops) {
        int count = 0;
        // The comparison adds 1 for a LineTo and 0 for other operations.
        for (const knDrawOp& op : ops)
            count += op.kind == knDrawOpKind::LineTo;
        return count;
    };
    PlacedBlock random("RandomNumberGen", {});
    // A lower bound is enough to tell a plotted curve from a bare frame, and it leaves the exact
    // shape of the sample free.
    EXPECT_GT(lines(DrawnBy(random.Block())), 30);
    PlacedBlock sequence("SequenceGen", {});
    // One operation is the frame alone. This must be checked before Evaluate, after which the same
    // block draws its sequence as well.
    EXPECT_EQ(DrawnBy(sequence.Block()).size(), 1u);
    ASSERT_EQ(sequence.Evaluate(), "");
    EXPECT_GT(lines(DrawnBy(sequence.Block())), 8);
}

}  // namespace
