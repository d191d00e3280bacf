#include "framework/NameLists.h"

#include <korrin/kn_diagnostics.h>

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(NameLists, SplitDropsEmptyItemsAndKeepsBlanks)
{
    struct Case {
        std::string text;
        Names expected;
    };
    const Case cases[] = {
        {"", {}},
        {"|", {}},
        {"A||B|", {"A", "B"}},
        {"|Count| Priority |", {"Count", " Priority "}},
        {" ", {" "}},
    };
    for (const Case& c : cases) {
        Names names{"old"};
        SplitNameList(c.text, names);
        EXPECT_EQ(names, c.expected) << '"' << c.text << '"';
    }
}

const EnumStr kEntries[] = {{"Off", 0}, {"On", 1}, {"Upon stop or pause", 2}};
const EnumStrs kStat{3, kEntries};

TEST(NameLists, EnumItemsBecomeOptionValues)
{
    std::vector<unsigned int> values{9, 9, 9, 9};
    SplitEnumNameList("On||Upon stop or pause|Off", kStat, values);
    EXPECT_EQ(values, (std::vector<unsigned int>{1, 2, 0}));
}

TEST(NameLists, AnItemThatIsNoOptionRaisesAndChangesNothing)
{
    for (const char* text : {"On|Maybe", "On| Off"}) {
        std::vector<unsigned int> values{7};
        try {
            SplitEnumNameList(text, kStat, values);
            ADD_FAILURE() << "accepted " << text;
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:UnknownOption");
        }
        EXPECT_EQ(values, std::vector<unsigned int>{7});
    }
}

}  // namespace
