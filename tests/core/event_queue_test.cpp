/*
 * Exercises a bounded first-in, first-out queue of event pointers and the peek cursor that walks
 * it without removing anything. Made-up addresses serve as events, which keeps the tests down to
 * order, count and capacity. Pushes, pops and removals send the cursor back to the front, so a
 * walk is only meaningful while the queue stays unchanged. The last test replays random operations
 * on a std::deque and compares the two after each step.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

using namespace enginetest;

namespace {

// Events stand in as distinct pointers; the queue never dereferences them.
DesEvent* Fake(std::uintptr_t n)
{
    // Callers start at 1, because 0 would give the null pointer that an empty queue returns.
    return reinterpret_cast<DesEvent*>(n * 64);
}

struct CapacityCase {
    const char* name;
    double capacity;
    std::size_t stored;  // of five pushes
};

class EventQueueCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(EventQueueCapacityTest, StoresUpToItsCapacity)
{
    EventQueue queue(GetParam().capacity);
    for (std::uintptr_t i = 1; i <= 5; ++i) {
        const std::size_t before = queue.GetCount();
        // Push returns the count afterwards, so a refused event shows as an unchanged count: a
        // capacity of 2 gives 1, 2, 2, 2, 2.
        const std::size_t after = queue.Push(Fake(i));
        EXPECT_EQ(after, before < GetParam().stored ? before + 1 : before);
    }
    EXPECT_EQ(queue.GetCount(), GetParam().stored);
}

// The capacity is a double. A capacity of 2.5 still admits a third event because 2 is below 2.5,
// and NaN admits none, as no count compares below it.
INSTANTIATE_TEST_SUITE_P(Cases, EventQueueCapacityTest,
                         ::testing::Values(CapacityCase{"Zero", 0.0, 0},
                                           CapacityCase{"Two", 2.0, 2},
                                           CapacityCase{"Fractional", 2.5, 3},
                                           CapacityCase{"Infinite", kInf, 5},
                                           CapacityCase{"NaN", kNaN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventQueue, FirstInFirstOut)
{
    EventQueue queue(kInf);
    queue.Push(Fake(1));
    queue.Push(Fake(2));
    EXPECT_EQ(queue.Front(), Fake(1));
    EXPECT_EQ(queue.PopFront(), Fake(1));
    EXPECT_EQ(queue.PopFront(), Fake(2));
    EXPECT_EQ(queue.PopFront(), nullptr);
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST(EventQueue, RemoveTakesOutTheGivenEventOnly)
{
    EventQueue queue(kInf);
    for (std::uintptr_t i = 1; i <= 3; ++i)
        queue.Push(Fake(i));
    EXPECT_FALSE(queue.Remove(Fake(9)));
    EXPECT_EQ(queue.Find(Fake(9)), queue.End());
    EXPECT_NE(queue.Find(Fake(2)), queue.End());
    EXPECT_TRUE(queue.Remove(Fake(2)));
    EXPECT_EQ(queue.Find(Fake(2)), queue.End());
    EXPECT_EQ(queue.PopFront(), Fake(1));
    EXPECT_EQ(queue.PopFront(), Fake(3));
}

TEST(EventQueue, EveryChangeRewindsThePeekCursor)
{
    EventQueue queue(kInf);
    EXPECT_EQ(queue.GetPeekEvent(), nullptr);
    queue.Push(Fake(1));
    queue.Push(Fake(2));
    queue.Push(Fake(3));
    queue.StepPeekCursor();
    EXPECT_EQ(queue.GetPeekEvent(), Fake(2));
    // The remaining count includes the event under the cursor, here 2 and 3.
    EXPECT_EQ(queue.GetPeekRemaining(), 2u);

    queue.Push(Fake(4));
    // Even a push behind the cursor rewinds it, so all four events are ahead again.
    EXPECT_EQ(queue.GetPeekEvent(), Fake(1));
    EXPECT_EQ(queue.GetPeekRemaining(), 4u);
    queue.StepPeekCursor();
    queue.PopFront();
    EXPECT_EQ(queue.GetPeekEvent(), Fake(2));
    queue.StepPeekCursor();
    queue.Remove(Fake(4));
    // The cursor stood on 3 and the removed event lay behind it, yet the cursor returns to the
    // front, which is now 2.
    EXPECT_EQ(queue.GetPeekEvent(), Fake(2));
    EXPECT_EQ(queue.GetPeekRemaining(), 2u);
}

TEST(EventQueue, InsertKeepsToTheCapacity)
{
    EventQueue queue(2.0);
    queue.Push(Fake(1));
    EXPECT_EQ(queue.Insert(0, Fake(2)), 2u);
    // The queue is full, so 3 is not stored and the count stays at 2. The earlier insert at
    // position 0 put 2 ahead of 1.
    EXPECT_EQ(queue.Insert(0, Fake(3)), 2u);
    EXPECT_EQ(queue.PopFront(), Fake(2));
    EXPECT_EQ(queue.PopFront(), Fake(1));
}

TEST(EventQueue, PeekCursorStopsAtTheEnd)
{
    EventQueue queue(kInf);
    queue.Push(Fake(1));
    queue.StepPeekCursor();
    queue.StepPeekCursor();
    EXPECT_EQ(queue.GetPeekEvent(), nullptr);
    EXPECT_EQ(queue.GetPeekRemaining(), 0u);
    // Brings a cursor that ran off the end back to the front without changing the contents.
    queue.RefreshCache();
    EXPECT_EQ(queue.GetPeekEvent(), Fake(1));
}

// Pushes, pops, insertions and removals at every position, across the ring's end and its
// growth, keep the order a plain sequence keeps.
TEST(EventQueue, KeepsOrderThroughWrapGrowthAndRemovals)
{
    EventQueue queue(kInf);
    std::deque<DesEvent*> reference;
    std::mt19937 random(7);
    std::uintptr_t next = 1;
    for (int step = 0; step < 20000; ++step) {
        // Of nine choices, five add an event and four take one out, so the queue grows by about
        // one event in nine steps, to roughly 2200 at the end.
        const unsigned choice = random() % 9;
        if (choice == 8) {
            // The extra position allows an insert behind the last event, and also into an empty
            // queue.
            const std::size_t at = random() % (reference.size() + 1);
            queue.Insert(at, Fake(next));
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), Fake(next++));
        } else if (choice < 4 || reference.empty()) {
            queue.Push(Fake(next));
            reference.push_back(Fake(next++));
        } else if (choice < 6) {
            EXPECT_EQ(queue.PopFront(), reference.front());
            reference.pop_front();
        } else {
            const std::size_t at = random() % reference.size();
            EXPECT_TRUE(queue.Remove(reference[at]));
            reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ASSERT_EQ(queue.GetCount(), reference.size());
        ASSERT_EQ(queue.Front(), reference.empty() ? nullptr : reference.front());
    }
    // The last step changed the queue and so rewound the cursor, which lets this walk begin at the
    // front.
    for (DesEvent* event : reference) {
        EXPECT_EQ(queue.GetPeekEvent(), event);
        queue.StepPeekCursor();
    }
    EXPECT_EQ(queue.GetPeekEvent(), nullptr);
}

}  // namespace
