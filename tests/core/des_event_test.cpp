/*
 * Checks the events of the engine and the order in which they run. Time decides first, then the
 * smaller priority, then creation, which is tracked by a sequence number given to each event when
 * it is built. Instance numbers are separate: they are assigned on request and restart with each
 * run. Cloning is tested last, because its place in the order follows from the sequence number.
 */
#include "engine_test_support.h"

#include "core/EventOrder.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace enginetest;

namespace {

struct OrderCase {
    const char* name;
    double timeA;
    int priorityA;
    double timeB;
    int priorityB;
    bool aFirst;  // a was created before b
};

class EventOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventOrderTest, OrdersByTimeThenPriorityThenCreation)
{
    const OrderCase& c = GetParam();
    // a must be built before b: when time and priority are equal, its lower sequence number is
    // what puts it first.
    DesEvent a(c.timeA, c.priorityA, nullptr, nullptr);
    DesEvent b(c.timeB, c.priorityB, nullptr, nullptr);
    EventOrder before;
    EXPECT_EQ(before(a, b), c.aFirst);
    // Asked in both directions, since for two different events exactly one must come first.
    EXPECT_EQ(before(b, a), !c.aFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrderTest,
    ::testing::Values(OrderCase{"EarlierTime", 1.0, 5, 2.0, -2, true},
                      OrderCase{"LaterTime", 3.0, -2, 2.0, 5, false},
                      OrderCase{"SmallerPriority", 1.0, -2, 1.0, -1, true},
                      OrderCase{"LargerPriority", 1.0, 1, 1.0, 0, false},
                      OrderCase{"EqualTimeAndPriorityInCreationOrder", 1.0, 0, 1.0, 0, true},
                      OrderCase{"InfiniteTimeLast", kInf, -2, 1e300, 7, false},
                      OrderCase{"MinusInfinityFirst", -kInf, 9, -1e300, -2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A strict order must be false for equal arguments, as the standard sorted containers and
// algorithms require. Both the reference and the pointer form are checked.
TEST(EventOrder, AnEventDoesNotRunBeforeItself)
{
    DesEvent e(1.0, 0, nullptr, nullptr);
    EXPECT_FALSE(EventOrder{}(e, e));
    EXPECT_FALSE(EventOrder{}(&e, &e));
}

TEST(DesEvent, SequenceNumbersAreSixtyFourBitAndIncrease)
{
    DesEvent first(0.0, 0, nullptr, nullptr);
    DesEvent second(0.0, 0, nullptr, nullptr);
    static_assert(std::is_same_v<decltype(first.GetSequenceNumber()), std::uint64_t>);
    EXPECT_EQ(second.GetSequenceNumber(), first.GetSequenceNumber() + 1);
}

TEST(DesEvent, StartsWithNoValueAndNoInstanceNumber)
{
    // Fill a slot with garbage first, so that a missing initialisation shows.
    auto* dirty = new DesEvent(0.0, 0, nullptr, nullptr);
    dirty->SetValue(42.0);
    dirty->AssignInstanceNumber();
    delete dirty;
    auto* event = new DesEvent(3.0, 4, nullptr, nullptr);
    EXPECT_EQ(event->GetValue(), 0.0);
    EXPECT_EQ(event->GetInstanceNumber(), 0);
    delete event;
}

TEST(DesEvent, InstanceNumbersRestartAtOnePerRun)
{
    DesEvent a(0.0, 0, nullptr, nullptr);
    DesEvent b(0.0, 0, nullptr, nullptr);
    DesEvent::ResetInstanceCounter();
    // The return value is the next number to be given out, not the one assigned: a gets 1 and the
    // call returns 2.
    EXPECT_EQ(a.AssignInstanceNumber(), 2);
    EXPECT_EQ(b.AssignInstanceNumber(), 3);
    EXPECT_EQ(a.GetInstanceNumber(), 1);
    EXPECT_EQ(b.GetInstanceNumber(), 2);
    DesEvent::ResetInstanceCounter();
    a.AssignInstanceNumber();
    EXPECT_EQ(a.GetInstanceNumber(), 1);
}

TEST(DesEvent, CloneCopiesTheEntityAndSortsAfterTheOriginal)
{
    EventCallback callback;
    // Declared before the events, so the list is destroyed after them and outlives the entities
    // they carry.
    EntityList entities;
    DesEntity* entity = entities.NewBlankEntity();
    DesEvent original(2.0, 3, &callback, entity);
    original.SetValue(7.0);
    std::unique_ptr<DesEvent> copy(original.CloneWithEntity());
    EXPECT_EQ(copy->GetTime(), 2.0);
    EXPECT_EQ(copy->GetPriority(), 3);
    EXPECT_EQ(copy->GetCallback(), &callback);
    ASSERT_NE(copy->GetEntity(), nullptr);
    EXPECT_NE(copy->GetEntity(), entity);
    // The clone keeps time, priority and callback and gets a different entity, but the value 7.0
    // is not carried over.
    EXPECT_EQ(copy->GetValue(), 0.0);
    // Time and priority are equal, so the clone's later sequence number decides.
    EXPECT_TRUE(EventOrder{}(original, *copy));
}

TEST(DesEvent, CloneOfAnEventWithoutEntityCarriesNone)
{
    DesEvent original(2.0, 3, nullptr, nullptr);
    std::unique_ptr<DesEvent> copy(original.CloneWithEntity());
    EXPECT_EQ(copy->GetEntity(), nullptr);
}

}  // namespace
