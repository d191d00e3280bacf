#include "core/EventCalendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

// Reads the tree through the calendar's friendship and checks every red-black invariant.
class EventCalendarInspector {
public:
    static void ExpectValid(const EventCalendar& calendar)
    {
        DesEvent* root = calendar.root_;
        if (root == nullptr) {
            EXPECT_EQ(calendar.leftmost_, nullptr);
            EXPECT_EQ(calendar.count_, 0u);
            return;
        }
        EXPECT_FALSE(EventCalendar::Links(root).red) << "red root";
        EXPECT_EQ(EventCalendar::Links(root).parent, nullptr);
        Walk walk;
        BlackHeight(root, walk);
        EXPECT_EQ(walk.count, calendar.count_);
        EXPECT_EQ(walk.first, calendar.leftmost_);
    }

private:
    struct Walk {
        std::size_t count = 0;
        const DesEvent* first = nullptr;
        const DesEvent* previous = nullptr;
    };

    // Also checks the links, the order in place and the colours below event.
    static int BlackHeight(DesEvent* event, Walk& walk)
    {
        if (event == nullptr)
            return 1;
        const CalendarLinks& links = EventCalendar::Links(event);
        for (DesEvent* child : links.child) {
            if (child == nullptr)
                continue;
            EXPECT_EQ(EventCalendar::Links(child).parent, event) << "broken parent link";
            EXPECT_FALSE(links.red && EventCalendar::Links(child).red) << "red under red";
        }
        const int earlier = BlackHeight(links.child[0], walk);
        if (walk.previous != nullptr)
            EXPECT_TRUE(EventOrder{}(walk.previous, event)) << "out of order";
        else
            walk.first = event;
        walk.previous = event;
        ++walk.count;
        const int later = BlackHeight(links.child[1], walk);
        EXPECT_EQ(earlier, later) << "unequal black heights";
        return earlier + (links.red ? 0 : 1);
    }
};

namespace {

struct RandomCase {
    const char* name;
    unsigned seed;
    int operations;
    int times;       // distinct due times drawn from; few make ties common
    int priorities;  // distinct priorities drawn from
    int insertWeight;  // of every 4 operations, on average, this many insert
};

class EventCalendarRandomTest : public ::testing::TestWithParam<RandomCase> {};

// Every step compares the calendar with a std::multiset under the same order.
TEST_P(EventCalendarRandomTest, MatchesAnOrderedReferenceAndKeepsItsInvariants)
{
    const RandomCase& c = GetParam();
    std::mt19937 generator(c.seed);
    std::uniform_int_distribution<int> time(0, c.times - 1);
    std::uniform_int_distribution<int> priority(-c.priorities / 2, (c.priorities - 1) / 2);
    std::uniform_int_distribution<int> operation(0, 3);
    std::vector<std::unique_ptr<DesEvent>> events;
    std::multiset<DesEvent*, EventOrder> reference;
    EventCalendar calendar;
    for (int i = 0; i < c.operations; ++i) {
        if (reference.empty() || operation(generator) < c.insertWeight) {
            events.push_back(std::make_unique<DesEvent>(time(generator), priority(generator),
                                                        nullptr, nullptr));
            calendar.Insert(events.back().get());
            reference.insert(events.back().get());
        } else {
            ASSERT_EQ(calendar.First(), *reference.begin());
            calendar.EraseFirst();
            reference.erase(reference.begin());
        }
        ASSERT_EQ(calendar.GetCount(), reference.size());
        ASSERT_EQ(calendar.First(), reference.empty() ? nullptr : *reference.begin());
        EventCalendarInspector::ExpectValid(calendar);
        if (::testing::Test::HasFailure())
            return;
    }
    std::multiset<DesEvent*> disposed;
    calendar.ClearAndDispose([&](DesEvent* event) { disposed.insert(event); });
    EXPECT_EQ(disposed, std::multiset<DesEvent*>(reference.begin(), reference.end()));
    EXPECT_TRUE(calendar.IsEmpty());
    EXPECT_EQ(calendar.First(), nullptr);
    EventCalendarInspector::ExpectValid(calendar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventCalendarRandomTest,
    ::testing::Values(RandomCase{"DistinctTimesGrowing", 1, 3000, 1 << 30, 1, 3},
                      RandomCase{"DistinctTimesSteady", 2, 3000, 1 << 30, 1, 2},
                      RandomCase{"FewTimesAndPriorities", 3, 3000, 4, 3, 2},
                      RandomCase{"AllTied", 4, 2000, 1, 1, 3},
                      RandomCase{"TiedTimesManyPriorities", 5, 3000, 2, 9, 3},
                      RandomCase{"MostlyErasing", 6, 3000, 16, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The hold model's pattern: each erased earliest event is followed by a later insert.
TEST(EventCalendar, HoldPatternKeepsOrderAndInvariants)
{
    std::vector<std::unique_ptr<DesEvent>> events;
    EventCalendar calendar;
    for (int i = 0; i < 64; ++i) {
        events.push_back(std::make_unique<DesEvent>(i % 7, 0, nullptr, nullptr));
        calendar.Insert(events.back().get());
    }
    double now = 0.0;
    for (int i = 0; i < 2000; ++i) {
        DesEvent* first = calendar.First();
        ASSERT_GE(first->GetTime(), now);
        now = first->GetTime();
        calendar.EraseFirst();
        events.push_back(std::make_unique<DesEvent>(now + i % 5, 0, nullptr, nullptr));
        calendar.Insert(events.back().get());
        EventCalendarInspector::ExpectValid(calendar);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    EXPECT_EQ(calendar.GetCount(), 64u);
    calendar.ClearAndDispose([](DesEvent*) {});
}

}  // namespace
