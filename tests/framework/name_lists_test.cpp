/*
 * Checks how a text of names joined by '|' is split, first into strings and then into the values
 * of an option table. The string cases fix what happens to empty items and to blanks; the enum
 * cases drop empty items too and look each remaining one up in an EnumStrs. The output vectors
 * start with old content, so a split that appended to them instead of replacing it would fail.
 */
#include "framework/NameLists.h"

#include <korrin/diagnostics/kn_diagnostics.h>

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
    // The values follow the order of the text, not of the table, and the empty item between the
    // two bars adds none.
    SplitEnumNameList("On||Upon stop or pause|Off", kStat, values);
    EXPECT_EQ(values, (std::vector<unsigned int>{1, 2, 0}));
}

const EnumStr kWithEmptyEntries[] = {{"", 5}, {"On", 1}};
const EnumStrs kWithEmpty{2, kWithEmptyEntries};

TEST(NameLists, AnItemThatIsNoOptionRaisesAndChangesNothing)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        const EnumStrs& options;
        std::string shown;  // in the message
    };
    const Case cases[] = {
        {"On|Maybe", kStat, "'Maybe'"},
        {"On| Off", kStat, "' Off'"},
        {"On\0junk|Off"s, kStat, "'On\\0junk'"},  // the label before a NUL is not the item
        {"\0"s, kWithEmpty, "'\\0'"},             // nor is a lone NUL the empty label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<unsigned int> values{7};
        try {
            SplitEnumNameList(c.text, c.options, values);
            ADD_FAILURE() << "accepted";
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:UnknownOption");
            EXPECT_NE(e.message().find(c.shown), std::string::npos) << e.message();
        }
        // In "On|Maybe" the first item is valid, so a split that stored values as it went would
        // leave 1 here instead of 7.
        EXPECT_EQ(values, std::vector<unsigned int>{7});
    }
}

}  // namespace
