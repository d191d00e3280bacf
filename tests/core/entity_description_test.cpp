/*
 * Builds struct descriptions of entity types, reads them into entities through an EntityList, and
 * checks which attributes, children and flags come out. Descriptions nest: a top has a name and a
 * table of entries, and an entry of type DesEntity holds a further description as its value. Good
 * input is checked by lookups on the entity that was read, bad input by the error that the read
 * raises. The flag test and the two tests of refused input make a new list for every case, so no
 * type from one case is present in the next.
 */
#include "entity_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace entitytest;

namespace {

TEST(EntityDescription, AttributesAndTypeNameAreRead)
{
    EntityList list;
    auto entity = Read(list, Description("Part", Entries({{"Weight", "double", Scalar(2.5)},
                                                          {"Size", "DesData", Scalar(4)},
                                                          {"Id", "int", Scalar(7.9)}})));
    EXPECT_EQ(entity->GetEntityDef()->GetTypeName(), "Part");
    EXPECT_EQ(ValueOf(*entity, "Weight"), 2.5);
    EXPECT_EQ(ValueOf(*entity, "Size"), 4.0);
    // The 7.9 given for an int attribute loses its fraction and reads as 7; rounding would give 8.
    EXPECT_EQ(ValueOf(*entity, "Id"), 7.0);
    EXPECT_TRUE(entity->HasAttribute("Id"));
    EXPECT_TRUE(entity->FindAttribDef("Weight", false));
}

TEST(EntityDescription, EmptyEntriesGiveNoAttributes)
{
    EntityList list;
    // An empty cell array and an empty numeric matrix both stand for no entries. Emptiness is what
    // counts: a number that is not empty, such as the Scalar(3) in the bad descriptions below, is
    // refused. Both rounds use one list, so describing the type Empty a second time must also
    // work.
    for (zxArray* empty : {zxCreateCellMatrix_730(0, 0), zxCreateDoubleMatrix_730(0, 0, zxREAL)}) {
        auto entity = Read(list, Description("Empty", empty));
        ZxArrayPtr exported(entity->ExportAttributes());
        EXPECT_EQ(zxGetN(exported.get()), 0u);
    }
}

TEST(EntityDescription, FlagsAreTrueOnlyForTrueInAnyCase)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Case is ignored but the whole text must match: "true " with its trailing blank counts as
    // false, and it raises no error.
    for (Case c : {Case{"true", true}, {"TRUE", true}, {"tRuE", true}, {"yes", false}, {"", false},
                   {"true ", false}}) {
        EntityList list;
        // The same text fills both flag fields, isMutable and RO, of both entries; the child then
        // shows the first flag and the attribute A the second.
        auto entity = Read(list, Description("Top", Entries({{"Child", "DesEntity", Description("Child", zxCreateDoubleMatrix_730(0, 0, zxREAL)), c.text, c.text},
                                                             {"A", "double", Scalar(1), c.text, c.text}},
                                                            5)));
        // Must stop the test on failure, since the next check dereferences the child.
        ASSERT_NE(entity->FindChildEntity("Child"), nullptr) << c.text;
        EXPECT_EQ(entity->FindChildEntity("Child")->GetEntityDef()->IsMutable(), c.expected) << c.text;
        EXPECT_EQ(entity->FindAttribute("A", false)->IsReadOnly(), c.expected) << c.text;
    }
}

TEST(EntityDescription, BadDescriptionsRaise)
{
    // Builders instead of finished arrays, so a description is created only when its own case
    // runs.
    const std::vector<std::function<zxArray*()>> bad = {
        // six fields per entry
        [] {
            const char* names[] = {"Name", "Type", "Value", "isMutable", "RO", "Extra"};
            zxArray* entries = zxCreateStructMatrix_730(1, 1, 6, names);
            return Description("T", entries);
        },
        [] { return Description("T", Scalar(3)); },                                 // numbers as entries
        [] { return Description("T", Entries({{"A", "float", Scalar(1)}})); },      // unknown type
        [] { return Description("T", Entries({{"A", "double", Scalar(1)}, {"A", "int", Scalar(2)}})); },
        [] { return Description("T", Entries({{"A", "double", zxCreateString("x")}})); },
        [] {  // a flag that is not text
            zxArray* entries = Entries({{"A", "double", Scalar(1)}}, 4);
            zxSetField(entries, 0, "isMutable", Scalar(1));
            return Description("T", entries);
        },
        [] {  // two fields at the top
            const char* names[] = {"Name", "Value"};
            zxArray* top = zxCreateStructMatrix_730(1, 1, 2, names);
            zxSetField(top, 0, "Name", zxCreateString("T"));
            return top;
        },
        [] {  // four fields at the top without a text RO
            // Name and Value are filled in, while Type and RO exist as fields but are left without
            // a value.
            const char* names[] = {"Name", "Type", "Value", "RO"};
            zxArray* top = zxCreateStructMatrix_730(1, 1, 4, names);
            zxSetField(top, 0, "Name", zxCreateString("T"));
            zxSetField(top, 0, "Value", zxCreateDoubleMatrix_730(0, 0, zxREAL));
            return top;
        },
        [] {  // two children of one type
            // Every call makes a new array, so the two entries do not share one value.
            auto child = [] { return Description("C", zxCreateDoubleMatrix_730(0, 0, zxREAL)); };
            return Description("T", Entries({{"C", "DesEntity", child()}, {"C", "DesEntity", child()}}));
        },
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Adds the zero-based position in the table to a failure message: 3, for example, is the
        // attribute A described twice.
        SCOPED_TRACE(i);
        EntityList list;
        EXPECT_DATA_MODEL_ERROR(Read(list, bad[i]()));
    }
}

// No block can name an attribute without a name, and an empty type name is what a type not
// named yet has (a child's type would take its description's Name instead).
TEST(EntityDescription, EmptyNamesAreRefusedWithAMessageThatSaysSo)
{
    auto noEntries = [] { return zxCreateDoubleMatrix_730(0, 0, zxREAL); };
    struct Case {
        const char* name;
        std::function<zxArray*()> description;
        const char* identifier;
    };
    // In the child case the inner description does have a name, C, yet the read is still refused:
    // the name is required on the entry itself.
    const Case cases[] = {
        {"attribute", [] { return Description("T", Entries({{"", "double", Scalar(1)}})); },
         "Halvex:EmptyAttributeName"},
        {"entity type", [&] { return Description("", noEntries()); }, "Halvex:EmptyEntityTypeName"},
        {"child type", [&] { return Description("T", Entries({{"", "DesEntity", Description("C", noEntries())}})); },
         "Halvex:EmptyEntityTypeName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityList list;
        EXPECT_DIAGNOSTIC(Read(list, c.description()), c.identifier);
    }

    // The same rule holds when an attribute is made by a direct call on an entity, without any
    // description. The quiet lookup afterwards shows that the refused call left no definition
    // behind.
    EntityList list;
    Held entity(list.NewStandardEntity());
    EXPECT_DIAGNOSTIC(entity->SetOrCreateAttributeDouble("", 1.0, false), "Halvex:EmptyAttributeName");
    EXPECT_FALSE(entity->FindAttribDef("", true));
}

// Entries of level k: attribute A<k>, the child C<k> described one level deeper, attribute B<k>.
zxArray* Chain(int level, int levels)
{
    // For example, Chain(9, 10) holds A9, then C9 with the entries A10 and B10, then B9.
    auto named = [level](std::string prefix) { return prefix.append(std::to_string(level)); };
    std::vector<EntryRow> rows{{named("A"), "double", Scalar(level)}};
    // The last level gets no child, which ends the recursion.
    if (level < levels)
        rows.push_back({named("C"), "DesEntity", Description(named("C").c_str(), Chain(level + 1, levels))});
    rows.push_back({named("B"), "double", Scalar(level)});
    return Entries(rows);
}

TEST(EntityDescription, EntriesBeyondLevelEightAreNotRead)
{
    EntityList list;
    auto top = Read(list, Description("Top", Chain(1, 10)));
    const DesEntity* at = top.get();
    // Steps from the top through C1, C2 and so on, so that at points to C8 when the loop ends.
    for (int level = 1; level <= 8; ++level) {
        at = at->FindChildEntity(std::string("C").append(std::to_string(level)));
        ASSERT_NE(at, nullptr) << level;
    }
    // C8 is described at level 8: it exists, but its entries (level 9) were not read.
    EXPECT_FALSE(at->HasAttribute("A9"));
    EXPECT_EQ(at->FindChildEntity("C9"), nullptr);
    // HasAttribute on the top also looks into the children: A8 and B8 are entries of C7, seven
    // steps down.
    EXPECT_TRUE(top->HasAttribute("A8"));
    EXPECT_TRUE(top->HasAttribute("B8"));  // after the unread entity, on its parent's level
    EXPECT_TRUE(top->HasAttribute("B1"));
    // The limit holds for every top-level read, not only the first.
    auto again = Read(list, Description("Again", Chain(1, 3)));
    // B3 is an entry of C2. If the depth reached by the first read were carried over, even this
    // short chain would be cut off.
    EXPECT_TRUE(again->HasAttribute("B3"));
}

TEST(EntityDescription, LookupSearchesChildrenInOrder)
{
    EntityList list;
    auto child = [](const char* type, std::vector<EntryRow> rows) {
        return EntryRow{type, "DesEntity", Description(type, Entries(rows))};
    };
    auto entity = Read(list, Description("Top", Entries({child("First", {{"Own", "double", Scalar(1)}}),
                                                         child("Second", {{"Deep", "double", Scalar(2)}})})));
    // First has no attribute Deep, so the search has to go on to Second instead of ending with the
    // first child.
    EXPECT_EQ(ValueOf(*entity, "Deep"), 2.0);
    // The last argument decides what a miss does here: true gives an empty result, false raises.
    EXPECT_FALSE(entity->FindAttribute("Nowhere", true));
    EXPECT_DATA_MODEL_ERROR(entity->FindAttribute("Nowhere", false));
}

}  // namespace
