/*
 * Pins the definitions of block parameters to literal tables: the attribute bits of each kind, the
 * shared factories, the option tables behind popups and the list that gives parameters their
 * positions. An Init call or a factory fills a definition, whose attributes start from the
 * standard set of its kind; a list then takes definitions, numbers them and lets them be adapted
 * through its index. The expected values are spelled out, so a changed bit, prompt or label fails
 * a test.
 */
#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bits = std::vector<std::uint64_t>;

// Joins single bits into one set, so the cases can list them in any order.
std::uint64_t Of(const Bits& bits)
{
    std::uint64_t set = 0;
    for (auto bit : bits)
        set |= bit;
    return set;
}

TEST(ParamDefs, StandardAttributesPerKind)
{
    const struct {
        HXBlockParamKind kind;
        Bits bits;
    } cases[] = {
        {kCheckbox, {0x100000000, 0x200000000, 0x1, 0x20, 0x1000000000, 0x4}},
        {kPopup, {0x1, 0x20, 0x1000000, 0x100000000, 0x200000000, 0x1000000000, 0x4}},
        {kEdit, {0x100000000, 0x200000000, 0x1, 0x4}},
        {kLiteral, {0x100000000, 0x200000000, 0x1, 0x20, 0x4}},
        {kEvaluatedList, {0x100000000, 0x200000000, 0x1, 0x4, 0x10000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandardParamAttributes(c.kind), Of(c.bits)) << c.kind;
        for (bool tunable : {false, true}) {
            HXBlockParamDef d;
            switch (c.kind) {
            case kCheckbox: d.InitCheckbox("C", "c", 1, tunable, 15); break;
            case kPopup: d.InitPopup("P", "p", 1, &kEntityTypeOptions, tunable, 15); break;
            case kEdit: d.InitEdit("E", "e", 1, tunable, 15); break;
            case kLiteral: d.InitLiteral("L", "l", 1, tunable, 15); break;
            case kEvaluatedList: d.InitEvaluatedList("V", "v", 1, tunable, 15); break;
            }
            EXPECT_EQ(d.GetKind(), c.kind);
            // Being tunable clears bit 0x4 and nothing else: an edit field has 0x300000005 when it
            // is not tunable and 0x300000001 when it is.
            EXPECT_EQ(d.GetAttributes(), tunable ? Of(c.bits) & ~std::uint64_t{0x4} : Of(c.bits));
            EXPECT_EQ(d.IsTunable(), tunable);
            // An option table belongs to popups alone; the other kinds must answer null.
            EXPECT_EQ(d.GetOptions(), c.kind == kPopup ? &kEntityTypeOptions : nullptr);
            EXPECT_EQ(d.GetTabIndex(), 1);
            EXPECT_EQ(d.GetItemVersion(), 15);
        }
    }
}

TEST(ParamDefs, SharedFactories)
{
    const struct {
        HXBlockParamDef* (*make)(int, int);
        HXBlockParamKind kind;
        const char* name;
        const char* prompt;
        const EnumStrs* options;
    } cases[] = {
        {MakeEnableTOPortParamDef, kCheckbox, "EnableTOPort", "Enable TO port for timed-out entities", nullptr},
        {MakeStatNumberDepartedParamDef, kPopup, "StatNumberDeparted", "Number of entities departed, #d", &kStatisticsSwitchOptions},
        {MakeStatNumberInBlockParamDef, kPopup, "StatNumberInBlock", "Number of entities in block, #n", &kStatisticsSwitchOptions},
        {MakeStatAverageWaitParamDef, kPopup, "StatAverageWait", "Average wait, w", &kStatisticsSwitchOptions},
        {MakeStatAverageQueueLengthParamDef, kPopup, "StatAverageQueueLength", "Average queue length, len", &kStatisticsSwitchOptions},
        {MakeStatNumberTimedoutParamDef, kPopup, "StatNumberTimedout", "Number of entities timed out, #to", &kStatisticsSwitchOptions},
        {MakeCapacityParamDef, kEdit, "Capacity", "Capacity", nullptr},
        {NewSignalEdgeTypeParamDef, kPopup, "SignalEdgeType", "Type of change in signal value: ", &kSignalEdgeOptions},
        {MakeSpecifyEventPriorityParamDef, kCheckbox, "SpecifyEventPriority", "Resolve simultaneous signal updates according to event priority", nullptr},
        {MakeEventPriorityParamDef, kEdit, "EventPriority", "Event Priority: ", nullptr},
    };
    for (const auto& c : cases) {
        // A factory returns a new definition that its caller has to delete, hence the unique_ptr.
        std::unique_ptr<HXBlockParamDef> d(c.make(2, 15));
        EXPECT_EQ(d->GetKind(), c.kind) << c.name;
        EXPECT_EQ(d->GetName(), c.name);
        EXPECT_EQ(d->GetPrompt(), c.prompt);
        EXPECT_EQ(d->GetTabIndex(), 2);
        EXPECT_FALSE(d->IsTunable());
        // These parameters are not tunable, so bit 0x4 stays and the standard set appears
        // unchanged.
        EXPECT_EQ(d->GetAttributes(), StandardParamAttributes(c.kind)) << c.name;
        EXPECT_EQ(d->GetOptions(), c.options) << c.name;
    }
}

TEST(ParamDefs, SharedOptionTables)
{
    const struct {
        const EnumStrs* table;
        std::vector<std::string> labels;
    } cases[] = {
        {&kStatisticsSwitchOptions, {"Off", "On", "Upon stop or pause"}},
        {&kTriggerTypeOptions, {"Sample-time hit from port ts", "Trigger from port tr",
                                "Change in signal from port vc", "Function call from port fcn"}},
        {&kSignalEventTypeOptions, {"Sample-time hit from port ts", "Trigger from port tr",
                                    "Change in signal from port vc"}},
        {&kSignalEdgeOptions, {"Rising", "Falling", "Either"}},
        {&kServiceTimeSourceOptions, {"Dialog", "Signal port t"}},
        {&kEntityTypeOptions, {"Blank", "Standard"}},
        {&kMissingAttributeOptions, {"Error", "Default value", "Warn"}},
    };
    for (const auto& c : cases) {
        // A wrong count has to stop the test here, because the loop below indexes the table by the
        // expected labels and could run past its end.
        ASSERT_EQ(c.table->count, c.labels.size());
        for (std::size_t k = 0; k < c.labels.size(); ++k) {
            EXPECT_EQ(c.table->entries[k].label, c.labels[k]);
            // A label's value is its place in the table, counted from 0. A label inserted in the
            // middle would therefore renumber those after it.
            EXPECT_EQ(c.table->entries[k].value, static_cast<int>(k)) << c.labels[k];
        }
    }
}

TEST(ParamDefList, PositionsAndTabs)
{
    // The list hands back this same pointer and not a copy of the names, so the array has to live
    // as long as the list; static storage sees to that.
    static const char* const kTabs[] = {"Main", "Statistics"};
    HXBlockParamDefList list(kTabs, 2, "A queue");
    list.Add(MakeCapacityParamDef(0, 15));
    list.Add(MakeStatNumberInBlockParamDef(1, 15));
    // A shared definition is adapted after it was added: the prompt and the name are replaced,
    // while the attribute is joined to the standard popup bits.
    list[1].SetPrompt("Number of entities in queue, #n: ");
    list[1].SetName("StatNumberInQueue");
    list[1].AddAttributes(0x40);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[0].GetPosition(), 0);
    EXPECT_EQ(list[1].GetPosition(), 1);
    EXPECT_EQ(list[1].GetPrompt(), "Number of entities in queue, #n: ");
    EXPECT_EQ(list[1].GetName(), "StatNumberInQueue");
    EXPECT_EQ(list[1].GetAttributes(), StandardParamAttributes(kPopup) | 0x40);
    // AddEdit builds the definition itself and appends it, so it takes the next position, 2, after
    // the two added above.
    list.AddEdit("Delay", "Delay: ", 1);
    EXPECT_EQ(list[2].GetPosition(), 2);
    EXPECT_EQ(list[2].GetKind(), kEdit);
    EXPECT_EQ(list[2].GetTabIndex(), 1);
    EXPECT_FALSE(list[2].IsTunable());
    EXPECT_EQ(list.GetTabNames(), kTabs);
    EXPECT_EQ(list.GetDescription(), "A queue");

    HXBlockParamDefList untabbed(kTabs, 0, "No tabs");
    // With a tab count of 0 the names are ignored: null comes back although an array was passed.
    EXPECT_EQ(untabbed.GetTabNames(), nullptr);
    EXPECT_EQ(untabbed.GetCount(), 0);
}

}  // namespace
