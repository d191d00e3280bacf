/*
 * Checks how an EntityList makes, names, reuses and releases entities, and how copying, merging
 * and creating attributes treat the data they hold. New entities come from a prototype registered
 * under a type name. Entities of the non-mutable type Part are kept on release and handed out
 * again, while a released mutable one is deleted. The copy and merge tests change the source
 * afterwards and then look at the other entity, so shared data would show up as a changed value.
 */
#include "engine_test_support.h"
#include "entity_test_support.h"

#include "core/RunningNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace entitytest;

namespace {

TEST(EntityList, BuiltInPrototypesAndTheNameSequenceAcrossTwoLists)
{
    EntityList first;
    Held blank(first.NewBlankEntity());
    Held standard(first.NewStandardEntity());
    EXPECT_EQ(blank->GetName(), "en2");
    EXPECT_EQ(standard->GetName(), "en3");
    ZxArrayPtr none(blank->ExportAttributes());
    EXPECT_EQ(zxGetN(none.get()), 0u);
    EXPECT_EQ(ValueOf(*standard, "Count"), 0.0);
    EXPECT_EQ(ValueOf(*standard, "Priority"), 10.0);
    EXPECT_TRUE(standard->HasAttribute("Count"));
    // The prototype carries a placeholder name, not one from the sequence that names the entities
    // made from it.
    EXPECT_EQ(first.FindPrototype("StandardEntity")->GetName(), "<none>");

    EntityList second;  // every list starts the shared sequence again
    Held again(second.NewBlankEntity());
    EXPECT_EQ(again->GetName(), "en2");
    Held fromFirst(first.NewBlankEntity());
    // It is en3 and not en4, because creating the second list restarted the numbering for the
    // first one too. Names are therefore not unique: standard is also called en3 and is still
    // alive.
    EXPECT_EQ(fromFirst->GetName(), "en3");
}

TEST(EntityList, TheDescriptionsTypeIsNoTypeName)
{
    EntityList list;
    EXPECT_DATA_MODEL_ERROR(list.FindPrototype("Entity"));
    EXPECT_DATA_MODEL_ERROR(list.NewEntity("Nothing", true));
}

TEST(EntityList, CountersStartAgainInsteadOfOverflowing)
{
    // The largest value is followed by 1, not by 0 or a negative number, for signed and unsigned
    // counters alike.
    EXPECT_EQ(NextRunningNumber<std::int32_t>(INT32_MAX), 1);
    EXPECT_EQ(NextRunningNumber<std::int32_t>(41), 42);
    EXPECT_EQ(NextRunningNumber<std::uint64_t>(UINT64_MAX), 1u);
}

TEST(EntityList, CopiesAreDeep)
{
    EntityList list;
    Held a(list.NewStandardEntity());
    // The timer must exist before the clone is made, so that there is one to copy.
    a->GetOrCreateTimer("Wait");
    Held b(a->CloneWithNewName(false));
    a->SetAttributeValue("Count", 5);
    EXPECT_EQ(ValueOf(*b, "Count"), 0.0);
    // Compares the addresses, because a shared timer and a copied one would have the same name.
    EXPECT_NE(a->FindTimer("Wait", true).Get(), b->FindTimer("Wait", true).Get());
    EXPECT_NE(a->GetLocalTimer(), b->GetLocalTimer());
}

TEST(EntityList, SetOrCreateOnAMutableTypeFillsTypePrototypeAndEntity)
{
    EntityList list;
    Held a(list.NewStandardEntity());
    a->SetOrCreateAttributeDesData("Colour", DesData(3.0), false);
    EXPECT_EQ(ValueOf(*a, "Colour"), 3.0);
    EXPECT_TRUE(a->FindAttribDef("Colour", false));
    DesEntity* prototype = list.FindPrototype("StandardEntity");
    // FindAttribute finds the attribute on the prototype although HasAttribute denies it: the
    // prototype knows the attribute but has no value set for it.
    ASSERT_TRUE(prototype->FindAttribute("Colour", true));
    EXPECT_FALSE(prototype->HasAttribute("Colour"));

    Held b(list.NewEntity("StandardEntity", false));  // passes the prototype's unset attribute on
    EXPECT_TRUE(b->FindAttribute("Colour", true));
    EXPECT_FALSE(b->HasAttribute("Colour"));
    b->SetOrCreateAttributeDesData("Colour", DesData(4.0), false);
    // Setting the value on b fills the attribute it got from the prototype; the type keeps one
    // definition, shared by a and b.
    EXPECT_EQ(b->FindAttribute("Colour", false)->GetDefinition(), a->FindAttribute("Colour", false)->GetDefinition());

    DesData wide(DesDataInfo(2), 1.0);  // another shape: refused, value unchanged
    EXPECT_DATA_MODEL_ERROR(b->SetOrCreateAttributeDesData("Colour", wide, false));
    EXPECT_EQ(ValueOf(*b, "Colour"), 4.0);
    // Plain setting does not create: an unknown name raises, even on a mutable type.
    EXPECT_DATA_MODEL_ERROR(b->SetAttributeDesData("Missing", DesData(1.0)));
}

// Names are whole strings: one with an embedded NUL is neither its part before the NUL nor a
// new name at every call.
TEST(EntityList, NameWithAnEmbeddedNulIsOneName)
{
    EntityList list;
    Held entity(list.NewStandardEntity());
    // The explicit length 3 is needed, since a string made from the literal alone would end at the
    // NUL and be just "a".
    const std::string withNul("a\0b", 3);
    entity->SetOrCreateAttributeDesData(withNul, DesData(1.0), false);
    entity->SetOrCreateAttributeDesData(withNul, DesData(2.0), false);
    entity->SetOrCreateAttributeDouble("a", 3.0, false);
    // The second call with this name replaced 1.0 by 2.0, and the later value for "a" did not
    // touch it.
    EXPECT_EQ(ValueOf(*entity, withNul), 2.0);
    EXPECT_EQ(ValueOf(*entity, "a"), 3.0);
    EXPECT_NE(entity->FindAttribDef(withNul, false), entity->FindAttribDef("a", false));

    PointeeRef<TimerData> timer = entity->GetOrCreateTimer(withNul);
    EXPECT_EQ(timer->Name(), withNul);
    EXPECT_EQ(entity->GetOrCreateTimer(withNul), timer);
    EXPECT_NE(entity->GetOrCreateTimer("a"), timer);
}

// A prototype of the non-mutable type "Part" with the DesData attribute Size = 1.
class ReleasedEntitiesTest : public ::testing::Test {
protected:
    ReleasedEntitiesTest()
    {
        subgraph.SetCurrentTime(3.0);
        ZxArrayPtr description(Description("Part", Entries({{"Size", "DesData", Scalar(1)}})));
        // The type gets the name Part from the description, and the tests ask for new entities by
        // that name.
        list.AddPrototype(std::make_unique<DesEntity>(&list, new EntityDef(&list, "", false, false, 1),
                                                      description.get(), false, 0, true));
    }
    // The order of these members matters: block is built with context and filed in subgraph, and
    // list is obtained from subgraph, so those two must come first.
    enginetest::TestContext context;
    HXExecSubgraph subgraph;
    enginetest::RecorderBlock& block = enginetest::File<enginetest::RecorderBlock>(subgraph, &context);
    EntityList& list = *subgraph.GetEntityList();
};

TEST_F(ReleasedEntitiesTest, ReleasedEntitiesAreReusedLastInFirstOut)
{
    DesEntity* a = list.NewEntity("Part", true);
    DesEntity* b = list.NewEntity("Part", true);
    a->Release();
    b->Release();
    DesEntity* first = list.NewEntity("Part", true);
    DesEntity* second = list.NewEntity("Part", true);
    DesEntity* third = list.NewEntity("Part", true);
    // The entity released last, b, comes back first, then a. With both in use again, the third
    // request has to produce another entity.
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    for (DesEntity* e : {first, second, third})
        e->Release();
}

TEST_F(ReleasedEntitiesTest, AReusedEntityIsResetOrTakesThePrototypesState)
{
    DesEntity* a = list.NewEntity("Part", true);
    a->SetAttributeValue("Size", 9);
    // Leaves a second kind of state behind besides the changed Size: a running timer, which must
    // not be set when the entity is handed out again.
    a->GetLocalTimer()->StartTimer(&block, 1.0);
    a->Release();
    Held reset(list.NewEntity("Part", true));
    // Without this the checks below could pass on a newly made entity and prove nothing about
    // reuse.
    ASSERT_EQ(reset.get(), a);
    EXPECT_EQ(ValueOf(*reset, "Size"), 1.0);
    EXPECT_FALSE(reset->GetLocalTimer()->GetIsSet());

    reset->SetAttributeValue("Size", 9);
    // Takes the entity out of its holder first, so that the explicit Release is the only one.
    DesEntity* raw = reset.release();
    raw->Release();
    Held copied(list.NewEntity("Part", false));
    ASSERT_EQ(copied.get(), raw);
    // With false the values come from the prototype, whose Size is 1, so the 9 set before the
    // release is gone here as well.
    EXPECT_EQ(ValueOf(*copied, "Size"), 1.0);
}

TEST(EntityList, ReleaseOfAMutableEntityDeletesItWithoutAFreeList)
{
    EntityList list;
    DesEntity* blank = list.NewBlankEntity();
    // This reference keeps the type alive, so it can still be examined after its entity is gone.
    PointeeRef<EntityDef> type = blank->GetEntityDef();
    blank->Release();  // the sanitizer run sees a leak otherwise
    EXPECT_FALSE(type->IsIndexed());
}

TEST(EntityList, SetOrCreateOnANonMutableTypeRaises)
{
    EntityList list;
    ZxArrayPtr description(Description("Fixed", zxCreateDoubleMatrix_730(0, 0, zxREAL)));
    // A local object, not one handed out by the list, so it is destroyed at the end of the scope,
    // before the list it refers to.
    DesEntity fixed(&list, new EntityDef(&list, "", false, false, 1), description.get(), false, 0, false);
    EXPECT_DATA_MODEL_ERROR(fixed.SetOrCreateAttributeDesData("X", DesData(1.0), false));
    EXPECT_DATA_MODEL_ERROR(fixed.SetOrCreateAttributeInt("X", 1, false));
}

TEST(EntityMerge, MergedAttributesAndTimersAreCopies)
{
    EntityList list;
    // A plain pointer, because the source is released in the middle of the test while the target
    // lives on.
    DesEntity* source = list.NewStandardEntity();
    source->GetOrCreateTimer("Wait");
    Held target(list.NewBlankEntity());
    target->MergeAttributes(*source);
    target->MergeTimers(*source);
    source->SetAttributeValue("Count", 5);
    source->FindTimer("Wait", true)->SetName("Renamed");
    EXPECT_EQ(ValueOf(*target, "Count"), 0.0);
    EXPECT_EQ(ValueOf(*target, "Priority"), 10.0);
    source->Release();
    // The timer is still found under its old name, after the source's timer was renamed and the
    // source itself released.
    EXPECT_TRUE(target->FindTimer("Wait", false));
    EXPECT_EQ(ValueOf(*target, "Count"), 0.0);
}

TEST(EntityMerge, ANameSetInBothRaisesAndChangesNothing)
{
    EntityList list;
    Held a(list.NewStandardEntity());
    Held b(list.NewStandardEntity());
    a->SetAttributeValue("Count", 4);
    EXPECT_DATA_MODEL_ERROR(b->MergeAttributes(*a));
    EXPECT_EQ(ValueOf(*b, "Count"), 0.0);
    a->GetOrCreateTimer("T");
    b->GetOrCreateTimer("T");
    a->GetOrCreateTimer("U");
    EXPECT_DATA_MODEL_ERROR(b->MergeTimers(*a));
    // U exists in a alone and would merge without a clash. That it is missing from b shows that
    // the clash on T stops the whole merge, not just the one timer.
    EXPECT_FALSE(b->FindTimer("U", false));
}

}  // namespace
