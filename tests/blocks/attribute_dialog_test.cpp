// The attribute blocks as the user edits them: defaults, the evaluated values that follow the
// values' text, the ports an evaluated dialog shows and the labels the icons draw.
#include "library_models.h"

#include "blocks/GetAttributeBlock.h"
#include "blocks/SetAttributeBlock.h"
#include "framework/HXBlockParamDefList.h"

#include <korrin/block/kn_draw.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// Walks the parameters up to the count the block itself reports, so comparing the result with a
// literal list also fixes the number of parameters. One added at the end of the dialog makes the
// comparison fail, even if the earlier texts are unchanged.
std::vector<std::string> TextsOf(HXBlock& block)
{
    std::vector<std::string> texts;
    for (int i = 0; i < block.getGrNumDialogParams(); ++i)
        texts.push_back(block.getGrPrmValue(i));
    return texts;
}

// Draws into a window of its own and keeps the port labels in the order they are drawn, dropping
// the frame, image and other operations. The expected lists therefore depend on drawing order as
// well as on which labels appear.
std::vector<std::string> LabelsOf(HXBlock& block)
{
    knWindow window(knRect{0, 0, 60, 80});
    block.Draw(&window, window.iconRect());
    std::vector<std::string> labels;
    for (const knDrawOp& op : window.displayList())
        if (op.kind == knDrawOpKind::PortLabel)
            labels.push_back(op.text);
    return labels;
}

// A bar follows each copy, the last included: Repeated("1", 2) gives "1|1|". The empty entry after
// the last bar is dropped when the list is read, so count entries remain.
std::string Repeated(const std::string& entry, int count)
{
    std::string list;
    for (int k = 0; k < count; ++k)
        list += entry + "|";
    return list;
}

// Counts from 1, as the port labels do: Names(3) gives "a1|a2|a3|", whose entries belong to "A1",
// "A2" and "A3". The names differ from one another, unlike the entries Repeated makes.
std::string Names(int count)
{
    std::string list;
    for (int k = 1; k <= count; ++k)
        list += "a" + std::to_string(k) + "|";
    return list;
}

// "name kind tab" of each parameter, in dialog order; the evaluated values also carry the
// host bit that keeps their cells as typed.
TEST(AttributeDialog, DefinitionsInDialogOrder)
{
    const auto definitionsOf = [](HXBlockParamDefList* made) {
        // The raw pointer from CreateParamDefList is owned from here on, so the list is deleted
        // when the lambda returns; the strings returned are copies.
        std::unique_ptr<HXBlockParamDefList> list(made);
        std::vector<std::string> seen;
        for (int i = 0; i < list->GetCount(); ++i)
            seen.push_back((*list)[i].GetName() + " " + std::to_string((*list)[i].GetKind()) +
                           " " + std::to_string((*list)[i].GetTabIndex()));
        // Index 6 is the evaluated list in both blocks, which lets one lambda serve both. A
        // parameter inserted before it means changing this index as well as the expected strings.
        EXPECT_EQ((*list)[6].GetAttributes(),
                  StandardParamAttributes(kEvaluatedList) | 0x8000);
        EXPECT_EQ(list->GetTabCount(), 2);
        return seen;
    };
    // "StatNumberDeparted 1 1" reads as kind 1 on the second tab, tabs counting from 0. The blocks
    // differ in kind at index 4 alone: a kind 3 list of timings here, a kind 0 switch for creation
    // in Set Attribute.
    EXPECT_EQ(definitionsOf(GetAttributeBlock::CreateParamDefList()),
              (std::vector<std::string>{"AttributeName 3 0", "AttributeMissing 3 0",
                                        "AttributeDefaultValue 3 0", "AttributeTreatAsVector 3 0",
                                        "AttributeSendTiming 3 0", "StatNumberDeparted 1 1",
                                        "EvaluatedDefaultAttributeValue 4 1"}));
    EXPECT_EQ(definitionsOf(SetAttributeBlock::CreateParamDefList()),
              (std::vector<std::string>{"AttributeName 3 0", "AttributeFrom 3 0",
                                        "AttributeValue 3 0", "AttributeTreatAsVector 3 0",
                                        "AttributeCreate 0 0", "StatNumberDeparted 1 1",
                                        "EvaluatedAttributeValue 4 1"}));
}

TEST(AttributeDialog, DefaultsAsTheDialogShowsThem)
{
    // No texts are given and Evaluate is not called, so these are the values of a freshly placed
    // block. The evaluated list reads "{1}" without parentheses, while entries edited in the next
    // test come back inside them.
    PlacedBlock get("GetAttribute", {});
    EXPECT_EQ(TextsOf(get.Block()),
              (std::vector<std::string>{"Attribute1", "Error", "1", "1", "After entity departure",
                                        "Off", "{1}"}));
    EXPECT_STREQ(get.Block().getDialogController(), "Halvex.GetAttribute");
    PlacedBlock set("SetAttribute", {});
    EXPECT_EQ(TextsOf(set.Block()),
              (std::vector<std::string>{"Attribute1", "Dialog", "1", "1", "on", "Off", "{1}"}));
    EXPECT_STREQ(set.Block().getDialogController(), "Halvex.SetAttribute");
}

// Each entry of the values' text is one cell, evaluated on its own; empty entries are
// dropped as in every list.
TEST(AttributeDialog, TheEvaluatedValuesFollowTheirText)
{
    for (const char* type : {"GetAttribute", "SetAttribute"}) {
        PlacedBlock placed(type, {{"AttributeName", "a|b|c"}});
        HXBlock& block = placed.Block();
        // The values' parameter is named differently in the two blocks, AttributeDefaultValue and
        // AttributeValue, but sits at index 2 in both, so its name is looked up there.
        const std::string valueParam = block.getGrPrmDesc(2)->getName();
        // Splitting at the bars gives "1 -2", "[3 4]", an empty entry, "[1 2;3 4]" and another
        // empty entry, which leaves three cells. The parentheses hold "1 -2" together as one
        // expression; inside braces the space could otherwise split it into two cells.
        placed.Set(valueParam, "1 -2|[3 4]||[1 2;3 4]|");
        EXPECT_EQ(block.getGrPrmValue(6), "{(1 -2), ([3 4]), ([1 2;3 4])}") << type;
        // Going from three names to one leaves the three cells alone: the evaluated list follows
        // the values' text and not the number of names.
        placed.Set("AttributeName", "a");
        EXPECT_EQ(block.getGrPrmValue(6), "{(1 -2), ([3 4]), ([1 2;3 4])}") << type;
        // Clearing the text gives a list of no cells, not a list holding one empty cell.
        placed.Set(valueParam, "");
        EXPECT_EQ(block.getGrPrmValue(6), "{}") << type;
    }
}

// Get shows an output per name and "#d" by its switch; Set an input per attribute from a
// signal port. The icons label every port they show.
TEST(AttributeDialog, EvaluatedDialogsShowTheAttributePorts)
{
    PlacedBlock get("GetAttribute", {{"AttributeName", "a|b"},
                                     {"AttributeMissing", "Error|Warn"},
                                     {"AttributeDefaultValue", "1|2"},
                                     {"AttributeTreatAsVector", "1|0"},
                                     {"AttributeSendTiming", Repeated("After entity departure", 2)},
                                     {"StatNumberDeparted", "On"}});
    ASSERT_EQ(get.Evaluate(), "");
    EXPECT_EQ(LabelsOf(get.Block()), (std::vector<std::string>{"#d", "A1", "A2", "IN", "OUT"}));
    // Three signal outputs are "#d", "A1" and "A2"; the entity ports IN and OUT are drawn but not
    // counted here.
    EXPECT_EQ(get.Block().getGrNumOutputPorts(), 3);

    // A lone bar holds nothing but empty entries, so there are no attributes and no "A" ports. The
    // statistic keeps its default of "Off", which removes "#d" too.
    PlacedBlock none("GetAttribute", {{"AttributeName", "|"}});
    ASSERT_EQ(none.Evaluate(), "");
    EXPECT_EQ(LabelsOf(none.Block()), (std::vector<std::string>{"IN", "OUT"}));

    PlacedBlock set("SetAttribute", {{"AttributeName", "a|b|c"},
                                     {"AttributeFrom", "Signal port|Dialog|Signal port"},
                                     {"AttributeValue", "0|5|0"},
                                     {"AttributeTreatAsVector", "1|1|1"}});
    ASSERT_EQ(set.Evaluate(), "");
    // A label carries the attribute's position in the list, not a running port number: the second
    // value comes from the dialog, so "A1" is followed by "A3" while the block has just two
    // inputs.
    EXPECT_EQ(LabelsOf(set.Block()), (std::vector<std::string>{"A1", "A3", "IN", "OUT"}));
    EXPECT_EQ(set.Block().getGrNumInputPorts(), 2);
    EXPECT_EQ(set.Block().getGrNumOutputPorts(), 0);
}

// 32 attributes, the most there are ports for: every label from "A1" to "A32".
TEST(AttributeDialog, ThirtyTwoAttributesLabelEveryPort)
{
    std::vector<std::string> numbered;
    for (int k = 1; k <= 32; ++k)
        numbered.push_back("A" + std::to_string(k));
    // Builds first, then "A1" to "A32", then last. The arguments are taken by value because first
    // is extended in place and returned; numbered is left unchanged for the second call.
    const auto with = [&](std::vector<std::string> first, std::vector<std::string> last) {
        first.insert(first.end(), numbered.begin(), numbered.end());
        first.insert(first.end(), last.begin(), last.end());
        return first;
    };
    PlacedBlock get("GetAttribute", {{"AttributeName", Names(32)},
                                     {"AttributeMissing", Repeated("Error", 32)},
                                     {"AttributeDefaultValue", Repeated("1", 32)},
                                     {"AttributeTreatAsVector", Repeated("1", 32)},
                                     {"AttributeSendTiming", Repeated("After entity departure", 32)},
                                     {"StatNumberDeparted", "On"}});
    ASSERT_EQ(get.Evaluate(), "");
    // Get Attribute's "A" ports are outputs that come after "#d". In Set Attribute they are
    // inputs, which are drawn before the outputs, so "#d" moves behind them. Both lists have 1 +
    // 32 + 2 = 35 labels.
    EXPECT_EQ(LabelsOf(get.Block()), with({"#d"}, {"IN", "OUT"}));
    // All 32 sources have to be "Signal port", because an attribute taken from the dialog gets no
    // input and would leave a gap in the labels.
    PlacedBlock set("SetAttribute", {{"AttributeName", Names(32)},
                                     {"AttributeFrom", Repeated("Signal port", 32)},
                                     {"AttributeValue", Repeated("1", 32)},
                                     {"AttributeTreatAsVector", Repeated("1", 32)},
                                     {"StatNumberDeparted", "On"}});
    ASSERT_EQ(set.Evaluate(), "");
    EXPECT_EQ(LabelsOf(set.Block()), with({}, {"#d", "IN", "OUT"}));
}

}  // namespace
