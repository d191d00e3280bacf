/*
 * Turns a list of parameter definitions into a block dialog and checks what the dialog answers.
 * MixedList supplies six definitions of different kinds, with or without tabs. The tests compare
 * descriptors with definitions, follow the numbering of tunable parameters, read tab names and
 * register dialogs by type name.
 */
#include "framework/BlockDialogRegistry.h"
#include "framework/HXBlockDialog.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A definition refers to a tab by its index in this table.
const char* const kTabs[] = {"Main", "Timing"};

// Parameters 0, 3 and 5 tunable; 1, 2 and 4 not.
std::unique_ptr<HXBlockParamDefList> MixedList(int tabCount)
{
    auto list = std::make_unique<HXBlockParamDefList>(kTabs, tabCount, "Mixed");
    // Each Init call returns a reference to the new definition, whose address is what Add takes.
    list->Add(&(new HXBlockParamDef)->InitEdit("Period", "Period", 1, true, 15));
    list->Add(&(new HXBlockParamDef)->InitPopup("Edge", "Edge", 0, &kSignalEdgeOptions, false, 15));
    list->Add(&(new HXBlockParamDef)->InitCheckbox("Show", "Show port", 0, false, 15));
    list->Add(&(new HXBlockParamDef)->InitEdit("Delay", "Delay: ", 1, true, 15));
    list->Add(&(new HXBlockParamDef)->InitLiteral("Label", "Label", 0, false, 15));
    list->Add(&(new HXBlockParamDef)->InitEvaluatedList("Values", "Values", 0, true, 15));
    return list;
}

TEST(BlockDialog, DescriptorsFollowTheDefinitions)
{
    auto list = MixedList(2);
    std::unique_ptr<HXBlockDialog> dialog(HXBlockDialog::FromDefinitions(*list));
    ASSERT_EQ(dialog->getLength(), list->GetCount());
    EXPECT_EQ(dialog->GetDescription(), "Mixed");
    // Only the popup and the checkbox have descriptor types of their own; edit, literal and
    // evaluated list all count as strings.
    const int types[] = {KRPrmDesc::StringType, KRPrmDesc::EnumStrType, KRPrmDesc::BooleanType,
                         KRPrmDesc::StringType, KRPrmDesc::StringType, KRPrmDesc::StringType};
    for (int i = 0; i < dialog->getLength(); ++i) {
        const KRPrmDesc& d = *dialog->GetParamDesc(i);
        const HXBlockParamDef& definition = (*list)[i];
        EXPECT_EQ(d.getPrmIndex(), definition.GetPosition());
        EXPECT_EQ(d.getDerivedType(), types[i]) << i;
        EXPECT_EQ(d.getName(), definition.GetName());
        EXPECT_EQ(d.getPrompt().text, definition.GetPrompt());
        EXPECT_EQ(d.getAttribs(), definition.GetAttributes());
        EXPECT_EQ(d.getTabIdx(), definition.GetTabIndex());
        EXPECT_EQ(d.getTabName(), kTabs[definition.GetTabIndex()]);
        EXPECT_EQ(d.getItemVersion(), 15);
        EXPECT_EQ(d.getCategory(), 12);
        // Compares addresses: the popup's descriptor points to the shared option table itself and
        // the others have none.
        EXPECT_EQ(d.getEnumStrs(), i == 1 ? &kSignalEdgeOptions : nullptr);
    }
}

TEST(BlockDialog, RunTimeIndexesCountTheTunableParameters)
{
    auto list = MixedList(2);
    std::unique_ptr<HXBlockDialog> dialog(HXBlockDialog::FromDefinitions(*list));
    // The number goes up only at a tunable parameter: 0, 3 and 5 get 0, 1 and 2, and the others
    // stay at -1.
    const int expected[] = {0, -1, -1, 1, -1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog->GetRunTimeIndex(i), expected[i]) << i;
    // One past the last parameter reads like one that is not tunable.
    EXPECT_EQ(dialog->GetRunTimeIndex(6), -1);
    EXPECT_EQ(dialog->GetNumRunTimeParams(), 3);
    // A repeated assignment keeps the old index and uses up no number, so parameter 4 gets 3 next.
    dialog->AssignRunTimeIndex(3);  // mapped already
    EXPECT_EQ(dialog->GetRunTimeIndex(3), 1);
    dialog->AssignRunTimeIndex(4);
    EXPECT_EQ(dialog->GetRunTimeIndex(4), 3);
}

TEST(BlockDialog, WithoutTabsEveryTabNameIsEmpty)
{
    auto list = MixedList(0);
    EXPECT_EQ(list->GetTabNames(), nullptr);
    std::unique_ptr<HXBlockDialog> dialog(HXBlockDialog::FromDefinitions(*list));
    EXPECT_EQ(dialog->GetTabName(0), "");
    for (int i = 0; i < dialog->getLength(); ++i)
        EXPECT_EQ(dialog->GetParamDesc(i)->getTabName(), "") << i;

    // The definition list is a temporary that is gone after this statement, so the dialog has to
    // answer from what it kept itself.
    std::unique_ptr<HXBlockDialog> tabbed(HXBlockDialog::FromDefinitions(*MixedList(2)));
    EXPECT_EQ(tabbed->GetTabName(1), "Timing");
    // Two tabs have indexes 0 and 1; the index past them gives an empty name, not an error.
    EXPECT_EQ(tabbed->GetTabName(2), "");
}

TEST(BlockDialogRegistry, FirstRegistrationWins)
{
    // The first dialog is left to the registry, which still refers to it after the test. The
    // second is refused and so stays owned here.
    auto* first = HXBlockDialog::FromDefinitions(*MixedList(2));
    std::unique_ptr<HXBlockDialog> second(HXBlockDialog::FromDefinitions(*MixedList(0)));
    // Expects a type name that has not been registered before, so no other test may use it.
    EXPECT_EQ(FindBlockDialog("DialogTestType"), nullptr);
    EXPECT_TRUE(RegisterBlockDialog("DialogTestType", first));
    EXPECT_FALSE(RegisterBlockDialog("DialogTestType", second.get()));
    EXPECT_EQ(FindBlockDialog("DialogTestType"), first);
}

}  // namespace
